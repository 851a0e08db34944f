// The program's style: its hints, which wait for the pointer to rest, and
// the text boxes' clear button, which it draws without Qt's image format
// plugins.
#include "TestSupport.h"
#include "widgets/ProgramStyle.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

TEST(ProgramStyle, AHintWaitsForThePointerToRestThenShows)
{
    QApplication::setStyle(new widgets::ProgramStyle);
    QPushButton button(QStringLiteral("Join"));
    button.setToolTip(QStringLiteral("Join the site"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    QTest::mouseMove(&button, button.rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_TRUE(testsupport::waitInEventLoop(
        [] { return QToolTip::isVisible() && QToolTip::text() == QStringLiteral("Join the site"); }));
    QToolTip::hideText();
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
