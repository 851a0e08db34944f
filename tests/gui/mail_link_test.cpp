// The dialogs' e-mail links under the pointer: the About dialog's author
// address and the distributor dialog's address grow from ten to twelve
// points, bold, in place (right and down only), and go back when the
// pointer leaves.
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "widgets/Fonts.h"
#include "widgets/MailLink.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/DistributorDialog.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::part;

void movePointerOver(QWidget *label)
{
    const QPointF at(label->width() / 2.0, label->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, label->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
}

void movePointerOff(QWidget *label)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
}

TEST(MailLink, GrowsToTwelvePointsBoldUnderThePointerInPlaceAndGoesBackAfter)
{
    testsupport::ProgramFixture program;
    windows::MainWindow &window = program.mainWindow();
    const struct {
        const char *dialog;
        std::function<dialogs::Dialog *()> shown;
        bool underlined;
    } links[] = {
        {"About", [&] { window.showAboutDialog(); return window.aboutDialog(); }, true},
        {"distributor", [&] { window.showDistributorDialog(); return window.distributorDialog(); }, false},
    };
    for (const auto &link : links) {
        SCOPED_TRACE(link.dialog);
        dialogs::Dialog *dialog = link.shown();
        auto *label = part<widgets::MailLink>(dialog, "emailLink");
        const int dpi = label->logicalDpiY();
        const QRect designed = label->geometry();
        EXPECT_EQ(label->font().pixelSize(), widgets::pointsToPixels(10, dpi));

        movePointerOver(label);
        EXPECT_EQ(label->font().pixelSize(), widgets::pointsToPixels(12, dpi));
        EXPECT_EQ(label->pos(), designed.topLeft()) << "grows right and down only";
        EXPECT_GT(label->width(), designed.width());
        EXPECT_GT(label->height(), designed.height());
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->font().underline(), link.underlined);

        const QSize enlarged = label->size();
        movePointerOver(label);  // every movement sets the same size
        EXPECT_EQ(label->size(), enlarged);

        movePointerOff(label);
        EXPECT_EQ(label->font().pixelSize(), widgets::pointsToPixels(10, dpi));
        EXPECT_EQ(label->geometry(), designed);
        dialog->close();
    }
    // At 96 dots per inch, the designed sizes.
    EXPECT_EQ(widgets::pointsToPixels(12, 96), 16);
    EXPECT_EQ(widgets::pointsToPixels(10, 96), 13);
}

} // namespace
