// Where the three dialogs appear: centred over the main window at their
// first showing, where they were left at every later one.
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "widgets/PictureButton.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/DistributorDialog.h"
#include "windows/HowToDialog.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <gtest/gtest.h>

using dialogs::Dialog;
using dialogs::dialogPlaceOver;

namespace {

// The expected point is the top left corner of the dialog's frame, and the first field is printed
// when a case fails.
struct CentringCase {
    const char *what;
    QRect mainFrame;
    QSize dialogFrame;
    QPoint expected;
};

TEST(DialogPlacement, CentresOverTheMainWindowRoundingTowardZeroAndNeverNegative)
{
    // Half the difference in size is added to the main window's corner, and only that sum is
    // raised to 0, each coordinate by itself. In the first case (808 - 432) / 2 is 188 and -4 +
    // 188 gives 184. With a main window 429 wide at 2, the half is -1 and the sum 1 stays; at
    // -300, the sum is below zero and becomes 0 while the other coordinate keeps 144.
    const CentringCase cases[] = {
        {"maximized main window at -4,-4", {-4, -4, 808, 578}, {432, 238}, {188 - 4, 170 - 4}},
        {"odd differences round down", {10, 20, 801, 545}, {432, 238}, {10 + 184, 20 + 153}},
        {"same size", {50, 60, 432, 238}, {432, 238}, {50, 60}},
        // (429 - 432) / 2 is -1 toward zero; flooring would give -2.
        {"narrower main window: division toward zero", {2, 2, 429, 235}, {432, 238}, {1, 1}},
        {"narrower main window far right", {500, 400, 300, 201}, {749, 490}, {500 - 224, 400 - 144}},
        {"narrower main window at the origin", {0, 0, 300, 200}, {749, 490}, {0, 0}},
        {"negative result raised to 0", {-500, -300, 808, 578}, {432, 238}, {0, 0}},
        {"one coordinate negative", {-300, 100, 808, 578}, {749, 490}, {0, 100 + 44}},
        {"just below zero", {0, 0, 430, 236}, {432, 238}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dialogPlaceOver(c.mainFrame, c.dialogFrame), c.expected) << c.what;
}

class ShownDialogs : public ::testing::Test {
protected:
    testsupport::ProgramFixture program;

    // Initialized from the fixture above, which therefore has to be declared first.
    windows::MainWindow *main = &program.mainWindow();
    // The tests pair this order with their own arrays by index, so a dialog added or moved here
    // needs the same change there.
    std::vector<Dialog *> dialogs() const
    {
        return {main->distributorDialog(), main->aboutDialog(), main->howToDialog()};
    }

    static int visibleWindowsTitled(const QString &title)
    {
        int n = 0;
        for (auto *w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->windowTitle() == title;
        return n;
    }
};

TEST_F(ShownDialogs, FirstShowingCentresEachDialogOverTheMainWindowWhereverItIs)
{
    // One position for each dialog, since each has only one first showing. The second lies partly
    // at negative coordinates.
    const QRect mainBounds[] = {{300, 200, 900, 700}, {-40, -30, 500, 300}, {15, 7, 333, 211}};
    int i = 0;
    for (Dialog *dialog : dialogs()) {
        const QRect bounds = mainBounds[i++];
        main->setGeometry(bounds);
        main->show();
        dialog->showOverMainWindow();
        // Worked out after the showing, when the frame sizes are known, and from frames and not
        // from client areas, as the title bar counts too.
        const QPoint expected = dialogPlaceOver(main->frameGeometry(), dialog->frameGeometry().size());
        EXPECT_EQ(dialog->frameGeometry().topLeft(), expected) << dialog->windowTitle().toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(main->isVisible()) << "the main window stays";
    }
}

TEST_F(ShownDialogs, LaterShowingsKeepWhereTheDialogWasLeft)
{
    main->setGeometry(100, 100, 800, 544);
    main->show();
    for (Dialog *dialog : dialogs()) {
        dialog->showOverMainWindow();
        // The offset takes the dialog away from the centre, so a dialog centred again could not
        // pass as one that stayed.
        const QPoint moved = dialog->pos() + QPoint(37, 23);
        dialog->move(moved);
        // Closing must only hide the dialog, because the same object is shown again below.
        dialog->close();
        ASSERT_FALSE(dialog->isVisible());
        // The main window moving in between does not pull the dialog along.
        main->move(400, 300);
        dialog->showOverMainWindow();
        EXPECT_EQ(dialog->pos(), moved) << dialog->windowTitle().toStdString();
        // Puts the main window back so that the next dialog starts from the same place.
        main->move(100, 100);
    }
}

TEST_F(ShownDialogs, ShowingAnOpenDialogAgainMakesNoSecondWindow)
{
    const char *toolbarButtons[] = {"distributorButton", "aboutButton", "howToButton"};  // as dialogs() lists them
    int i = 0;
    for (Dialog *dialog : dialogs()) {
        // Hidden top-level widgets are counted as well, so a second dialog that was made but not
        // shown would be noticed.
        const auto windowsBefore = QApplication::topLevelWidgets().size();
        dialog->showOverMainWindow();
        const QPoint placed = dialog->pos();
        dialog->showOverMainWindow();
        // The toolbar's button while the dialog is open only brings it to the front.
        testsupport::part<widgets::PictureButton>(main, toolbarButtons[i++])->click();
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
        EXPECT_EQ(visibleWindowsTitled(dialog->windowTitle()), 1) << dialog->windowTitle().toStdString();
        EXPECT_EQ(dialog->pos(), placed);
    }
}

TEST_F(ShownDialogs, AMinimizedDialogComesBackWhenShownAgain)
{
    main->aboutDialog()->showOverMainWindow();
    main->aboutDialog()->showMinimized();
    main->aboutDialog()->showOverMainWindow();
    // Qt counts a minimized window as visible, so visibility alone would not prove that the dialog
    // came back.
    EXPECT_FALSE(main->aboutDialog()->isMinimized());
    EXPECT_TRUE(main->aboutDialog()->isVisible());
}

} // namespace
