// The how-to dialog: its page is requested once, at start-up, and the
// dialog only ever hides.
#include "ProgramFixture.h"
#include "RecordedHandOff.h"
#include "app/BuiltInSettings.h"
#include "web/page/SiteProfile.h"
#include "web/page/SiteView.h"
#include "desktop/MessageBox.h"
#include "windows/HowToDialog.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The desktop the test's pages and windows hand addresses to: it records them.
testsupport::RecordedHandOff recordedDesktop;

// The tests are built against this site.
const QString kHowToPage = QStringLiteral("https://members.test.example/howto/howto.php");

TEST(HowToDialog, RequestsItsPageOnceAtStartUpAfterTheMainWindowsFour)
{
    testsupport::ProgramFixture program;
    windows::HowToDialog *howto = program.mainWindow().howToDialog();
    ASSERT_EQ(program.navigated.size(), 5) << program.navigated.join(u' ').toStdString();
    EXPECT_EQ(program.navigated.last(), kHowToPage);
    EXPECT_EQ(program.navigated.count(kHowToPage), 1);
    EXPECT_FALSE(howto->isVisible()) << "requested while the dialog is still hidden";

    // Showing, closing both ways and showing again asks for nothing more.
    howto->showOverMainWindow();
    QTest::mouseClick(howto->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
    howto->showOverMainWindow();
    howto->close();
    howto->showOverMainWindow();
    EXPECT_EQ(program.navigated.size(), 5);
}

TEST(HowToDialog, IsRequestedWithoutAConnectionToo)
{
    desktop::MessageBox::setNextAnswer(QMessageBox::Ok);  // "You must connect to the internet"
    testsupport::ProgramFixture program(testsupport::Content::sample(), /*connected=*/false);
    windows::HowToDialog *howto = program.mainWindow().howToDialog();
    ASSERT_FALSE(program.navigated.isEmpty());
    EXPECT_EQ(program.navigated.last(), kHowToPage);
    howto->showOverMainWindow();
    EXPECT_EQ(program.navigated.count(kHowToPage), 1) << "showing the dialog never retries";
}

TEST(HowToDialog, AFailedRequestShowsTheErrorBoxAndTheDialogIsCreatedAllTheSame)
{
    testsupport::ProgramFixture program;
    const app::ProgramSettings settings = app::builtInSettings();
    web::SiteProfile failing(settings.siteOrigins, QString(), recordedDesktop, [](QWebEngineView &, const QUrl &) {
        throw core::Error(QStringLiteral("The web view cannot load pages"));
    });
    desktop::MessageBox::shown().clear();
    desktop::MessageBox::setNextAnswer(QMessageBox::Ok);
    windows::HowToDialog howto(&program.mainWindow(), settings.addresses.siteBase, failing);

    const auto &shown = desktop::MessageBox::shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, desktop::MessageBox::Kind::Error);
    EXPECT_EQ(shown[0].text, QStringLiteral("The web view cannot load pages."));
    howto.showOverMainWindow();
    EXPECT_TRUE(howto.isVisible());
    EXPECT_EQ(shown.size(), 1u) << "nothing is retried at showing";
}

// Runs `closeIt` inside the application's event loop and tells whether the
// loop went on to its own end (7) or was ended by the application quitting (0).
int loopResultAround(const std::function<void()> &closeIt)
{
    QTimer::singleShot(0, qApp, [&] {
        closeIt();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(7); });
    });
    return QApplication::exec();
}

TEST(HowToDialog, CloseButtonAndCloseBoxOnlyHideIt)
{
    testsupport::ProgramFixture program;
    auto *dialog = program.mainWindow().howToDialog();
    auto *view = dialog->findChild<web::SiteView *>(QStringLiteral("howToView"));
    auto *closeButton = dialog->findChild<QPushButton *>(QStringLiteral("closeButton"));
    ASSERT_TRUE(view && closeButton);

    dialog->showOverMainWindow();
    EXPECT_EQ(loopResultAround([&] { QTest::mouseClick(closeButton, Qt::LeftButton); }), 7);
    EXPECT_FALSE(dialog->isVisible());

    dialog->showOverMainWindow();
    EXPECT_EQ(loopResultAround([&] { dialog->close(); }), 7);  // what the close box does
    EXPECT_FALSE(dialog->isVisible());

    // The same window and web view, shown again.
    EXPECT_EQ(program.mainWindow().howToDialog(), dialog);
    EXPECT_EQ(dialog->findChild<web::SiteView *>(QStringLiteral("howToView")), view);
    dialog->showOverMainWindow();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(view->isVisible());
}

} // namespace
