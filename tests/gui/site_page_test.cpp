// The site's page: what a page's script asks for, answered without loading
// anything: windows it asks for, downloads, the file-system API's save
// picker and the prompt's box.
#include "web/HandOffPage.h"
#include "web/LinkActivationListener.h"
#include "widgets/MessageBox.h"
#include "web/RecentUserAction.h"
#include "web/SitePage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using web::SitePage;

// Reaches what the engine calls on the page.
class ScriptedSitePage : public SitePage {
public:
    using SitePage::SitePage;
    QWebEnginePage *askForWindow() { return createWindow(QWebEnginePage::WebBrowserWindow); }
    QStringList askForSaveFile() { return chooseFiles(FileSelectSave, {}, {}); }
    // The user's click on a link to ADDRESS, as the page's script world
    // reports it right after the window system's input.
    void userClicksLink(const char *address)
    {
        userInput()->note();
        linkActivations()->report(QString::fromUtf8(address));
    }
    bool prompt(const QString &message, const QString &defaultValue, QString *result)
    {
        return javaScriptPrompt(QUrl(QStringLiteral("https://members.test.example")), message, defaultValue,
                                result);
    }
};

struct PageFixture {
    QWebEngineProfile profile;  // off the record: nothing written
    QWidget view;
    ScriptedSitePage *page =
        new ScriptedSitePage(&profile, web::SiteOrigins::fromAddresses(QStringLiteral("https://members.test.example")),
                             &view);

    int liveHandOffPages()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(page->findChildren<web::HandOffPage *>().size());
    }
};

TEST(SitePage, ThreeHundredWindowRequestsLeaveAtMostOneHandOffPage)
{
    PageFixture fixture;
    // The engine refuses a script's window.open() without the user's
    // gesture before it asks the page.
    EXPECT_FALSE(fixture.page->settings()->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    // Asked anyway without a link the user activated: no window at all,
    // not even right after input elsewhere in the view.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(fixture.page->askForWindow(), nullptr);
    // A link the script world reports without the window system's input
    // (a renderer that lies) opens nothing.
    fixture.page->linkActivations()->report(QStringLiteral("https://www.example.org/"));
    EXPECT_EQ(fixture.page->askForWindow(), nullptr);
    fixture.page->userInput()->note();
    EXPECT_EQ(fixture.page->askForWindow(), nullptr);
    EXPECT_EQ(fixture.liveHandOffPages(), 0);

    // One click on a link: one window; the requests after it get none.
    fixture.page->userClicksLink("https://www.example.org/");
    for (int i = 0; i < 300; ++i)
        fixture.page->askForWindow();
    EXPECT_EQ(fixture.liveHandOffPages(), 1);

    // A click before every request: each new window page replaces the last.
    for (int i = 0; i < 300; ++i) {
        fixture.page->userClicksLink("https://www.example.org/");
        ASSERT_NE(fixture.page->askForWindow(), nullptr);
    }
    EXPECT_EQ(fixture.liveHandOffPages(), 1);
    EXPECT_EQ(fixture.page->handOffPage(), fixture.page->findChild<web::HandOffPage *>());
}

TEST(SitePage, ADownloadNeedsTheUsersClickOnItsLinkOncePerClick)
{
    PageFixture fixture;
    const QUrl guide(QStringLiteral("https://members.test.example/downloads/guide.txt"));
    EXPECT_FALSE(fixture.page->takeUserDownload(guide));

    fixture.page->userInput()->note();  // input, but no link
    EXPECT_FALSE(fixture.page->takeUserDownload(guide));

    fixture.page->userClicksLink("https://members.test.example/downloads/other.txt");
    EXPECT_FALSE(fixture.page->takeUserDownload(guide));

    fixture.page->userClicksLink("https://members.test.example/downloads/guide.txt");
    EXPECT_TRUE(fixture.page->takeUserDownload(guide));
    EXPECT_FALSE(fixture.page->takeUserDownload(guide));
}

TEST(SitePage, TheFileSystemApisSavePickerIsRefusedWithoutADialog)
{
    PageFixture fixture;
    fixture.view.show();
    bool dialogShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            dialogShown = true;
            dialog->close();
        }
    });
    closer.start(50);
    EXPECT_TRUE(fixture.page->askForSaveFile().isEmpty());
    EXPECT_FALSE(dialogShown);
}

TEST(SitePage, APromptShowsThePagesTextAsPlainTextAndReturnsTheAnswer)
{
    widgets::MessageBox::setScripted(false);
    widgets::MessageBox::clearNextAnswer();
    PageFixture fixture;
    fixture.view.show();
    const QString message = QStringLiteral("<b>Bold</b> & <a href=\"https://evil.test\">link</a>");

    QString label;
    Qt::TextFormat format = Qt::RichText;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (auto *shownLabel = box->findChild<QLabel *>()) {
            label = shownLabel->text();
            format = shownLabel->textFormat();
        }
        if (auto *line = box->findChild<QLineEdit *>()) {
            EXPECT_EQ(line->text(), QStringLiteral("suggested"));
            line->setText(QStringLiteral("typed"));
        }
        QMetaObject::invokeMethod(box, "accept");
    });
    QString result;
    EXPECT_TRUE(fixture.page->prompt(message, QStringLiteral("suggested"), &result));
    EXPECT_EQ(label, message);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(result, QStringLiteral("typed"));

    // Cancelled: no answer.
    QTimer::singleShot(0, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(box, "reject");
    });
    result.clear();
    EXPECT_FALSE(fixture.page->prompt(message, QStringLiteral("suggested"), &result));
    EXPECT_TRUE(result.isEmpty());

    // A hidden view's page gets no box, answered as cancelled.
    fixture.view.hide();
    widgets::MessageBox::setScripted(true);
    widgets::MessageBox::shown().clear();
    EXPECT_FALSE(fixture.page->prompt(message, QStringLiteral("suggested"), &result));
    EXPECT_TRUE(widgets::MessageBox::shown().empty());
}

} // namespace
