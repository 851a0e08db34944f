// The how-to dialog: its page is requested once, at start-up, and the
// dialog only ever hides.
#include "ProgramFixture.h"
#include "dialogs/about/Tabout_form.h"
#include "dialogs/db/Tdistributor_form.h"
#include "dialogs/howto/Thowto_form.h"
#include "main_window/TForm1.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "web/SiteView.h"

#include <QApplication>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests are built against this site.
const QString kHowToPage = QStringLiteral("https://members.test.example/howto/howto.php");

TEST(HowToDialog, RequestsItsPageOnceAtStartUpAfterTheMainWindowsFour)
{
    testsupport::ProgramFixture program;
    ASSERT_EQ(program.navigated.size(), 5) << program.navigated.join(u' ').toStdString();
    EXPECT_EQ(program.navigated.last(), kHowToPage);
    EXPECT_EQ(program.navigated.count(kHowToPage), 1);
    EXPECT_FALSE(howto_form->isVisible()) << "requested while the dialog is still hidden";

    // Showing, closing both ways and showing again asks for nothing more.
    howto_form->showModeless();
    QTest::mouseClick(howto_form->Button1, Qt::LeftButton);
    howto_form->showModeless();
    howto_form->close();
    howto_form->showModeless();
    EXPECT_EQ(program.navigated.size(), 5);
}

TEST(HowToDialog, IsRequestedWithoutAConnectionToo)
{
    platform::MessageBox::setNextAnswer(QMessageBox::Ok);  // "You must connect to the internet"
    testsupport::ProgramFixture program(testsupport::Content::sample(), /*connected=*/false);
    ASSERT_FALSE(program.navigated.isEmpty());
    EXPECT_EQ(program.navigated.last(), kHowToPage);
    howto_form->showModeless();
    EXPECT_EQ(program.navigated.count(kHowToPage), 1) << "showing the dialog never retries";
}

TEST(HowToDialog, AFailedRequestShowsTheErrorBoxAndTheDialogIsCreatedAllTheSame)
{
    testsupport::ProgramFixture program(testsupport::Content::sample(), true, /*createDialogs=*/false);
    program.application().createForm(distributor_form);
    program.application().createForm(about_form);
    web::SiteView::setStandIn([](web::SiteView *, const std::u16string &) {
        throw core::Error(QStringLiteral("The web view cannot load pages"));
    });
    platform::MessageBox::shown().clear();
    platform::MessageBox::setNextAnswer(QMessageBox::Ok);
    program.application().createForm(howto_form);

    ASSERT_NE(howto_form, nullptr);
    const auto &shown = platform::MessageBox::shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, platform::MessageBox::Kind::Error);
    EXPECT_EQ(shown[0].text, QStringLiteral("The web view cannot load pages."));
    howto_form->showModeless();
    EXPECT_TRUE(howto_form->isVisible());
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
    auto *dialog = howto_form;
    auto *view = dialog->WebBrowser1;

    dialog->showModeless();
    EXPECT_EQ(loopResultAround([&] { QTest::mouseClick(dialog->Button1, Qt::LeftButton); }), 7);
    EXPECT_FALSE(dialog->isVisible());

    dialog->showModeless();
    EXPECT_EQ(loopResultAround([&] { dialog->close(); }), 7);  // what the close box does
    EXPECT_FALSE(dialog->isVisible());

    // The same window and web view, shown again.
    EXPECT_EQ(howto_form, dialog);
    EXPECT_EQ(dialog->WebBrowser1, view);
    dialog->showModeless();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->WebBrowser1->isVisible());
}

} // namespace
