// The program's style: its hint timing, and the text boxes' clear button,
// which it draws without Qt's image format plugins.
#include "TestSupport.h"
#include "widgets/ProgramStyle.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(ProgramStyle, HintsWakeAfterHalfASecond)
{
    widgets::ProgramStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, nullptr, nullptr), 500);
}

TEST(ProgramStyle, TheClearButtonIsDrawnWithoutTheImageFormatPlugins)
{
    QApplication::setStyle(new widgets::ProgramStyle);
    QLineEdit box;
    box.setClearButtonEnabled(true);
    box.setText(QStringLiteral("text"));

    const auto actions = box.findChildren<QAction *>();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_FALSE(actions.front()->icon().pixmap(16, 16).isNull());
    // Nothing else in this test executable reads pictures through Qt.
    EXPECT_FALSE(testsupport::readFile(QStringLiteral("/proc/self/maps")).contains("/imageformats/"));
}

} // namespace
