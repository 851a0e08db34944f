// The site's page: what a page's script asks for, answered without loading
// anything: windows it asks for, downloads, the file-system API's save
// picker and the script boxes.
#include "LoopbackSite.h"
#include "RecordedHandOff.h"
#include "TestSupport.h"
#include "web/boxes/ScriptBox.h"
#include "web/browsing/BrowsingControls.h"
#include "web/page/SitePage.h"
#include "web/page/HiddenPageRest.h"
#include "web/page/SiteProfile.h"
#include "web/page/SiteView.h"
#include "web/page/ViewInput.h"
#include "web/policy/HandOffPage.h"
#include "web/policy/LinkActivationListener.h"
#include "web/recovery/OwnPages.h"
#include "web/recovery/ResponsivenessWatch.h"
#include "desktop/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QTest>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QTimer>
#include <QWebEngineSettings>
#include <QWidget>
#include <QtGlobal>
#include <gtest/gtest.h>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The desktop the test's pages and windows hand addresses to: it records them.
testsupport::RecordedHandOff recordedDesktop;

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
        userInput()->note(web::UserAction::Pointer);
        linkActivations()->report(QString::fromUtf8(address), false);
    }
    bool prompt(const QString &message, const QString &defaultValue, QString *result)
    {
        return javaScriptPrompt(QUrl(QStringLiteral("https://members.test.example")), message, defaultValue,
                                result);
    }
    void alert(const QString &message) { javaScriptAlert(QUrl(QStringLiteral("https://members.test.example")), message); }
    bool confirm(const QString &message)
    {
        return javaScriptConfirm(QUrl(QStringLiteral("https://members.test.example")), message);
    }
};

// The page's box that is up now, if any.
web::ScriptBox *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<web::ScriptBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Runs WHAT on the box once it is up, from inside the box's wait.
void onBox(std::function<void(web::ScriptBox *)> what)
{
    QTimer::singleShot(0, [what] {
        if (testsupport::waitInEventLoop([] { return shownBox() != nullptr; }))
            what(shownBox());
        else
            ADD_FAILURE() << "no box showed";
    });
}

struct PageFixture {
    web::SiteProfile profile{web::SiteOrigins::fromAddresses(QStringLiteral("https://members.test.example")),
                             QString(), recordedDesktop};  // off the record: nothing written
    QWidget window;
    QPushButton *toolButton = new QPushButton(QStringLiteral("Exit"), &window);
    QWidget *view = new QWidget(&window);
    ScriptedSitePage *page = new ScriptedSitePage(profile, view, *new web::ViewInput(view));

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
    fixture.page->linkActivations()->report(QStringLiteral("https://www.example.org/"), false);
    EXPECT_EQ(fixture.page->askForWindow(), nullptr);
    fixture.page->userInput()->note(web::UserAction::Pointer);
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
    // One never given an address stays until the user acts again.
    fixture.page->userInput()->note(web::UserAction::Enter);
    EXPECT_EQ(fixture.liveHandOffPages(), 0);
}

TEST(SitePage, ADownloadNeedsTheUsersClickOnItsLinkOncePerClick)
{
    PageFixture fixture;
    const QUrl guide(QStringLiteral("https://members.test.example/downloads/guide.txt"));
    EXPECT_FALSE(fixture.page->takeUserDownload(guide));

    fixture.page->userInput()->note(web::UserAction::Pointer);  // input, but no link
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
    fixture.view->show();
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

// The engine starts with the program's switches (test_main.cpp): the
// file-system API's pickers do not exist in a site page, although a
// loopback page is a secure context that would have them.
TEST(SitePage, TheFileSystemApiIsNotInThePages)
{
    testsupport::LoopbackSite site;
    site.pages["/"] = {"text/html", "<html><head><title>Home</title></head><body>home</body></html>", {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    web::SiteView view(profile, nullptr);
    QWebEnginePage *page = view.page();
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    page->load(QUrl(site.address("/")));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !loaded.isEmpty(); }, 20000));
    ASSERT_TRUE(loaded.first().first().toBool());
    QVariant answer;
    page->runJavaScript(QStringLiteral("[window.isSecureContext, typeof window.showSaveFilePicker, "
                                       "typeof window.showOpenFilePicker, typeof window.showDirectoryPicker].join(' ')"),
                        [&](const QVariant &value) { answer = value; });
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return answer.isValid(); }, 5000));
    EXPECT_EQ(answer.toString(), QStringLiteral("true undefined undefined undefined"));
}

TEST(SitePage, APromptShowsThePagesTextAsPlainTextAndReturnsTheAnswer)
{
    desktop::MessageBox::setScripted(false);
    desktop::MessageBox::clearNextAnswer();
    PageFixture fixture;
    fixture.window.show();
    const QString message = QStringLiteral("<b>Bold</b> & <a href=\"https://evil.test\">link</a>");

    QString label;
    Qt::TextFormat format = Qt::RichText;
    onBox([&](web::ScriptBox *box) {
        auto *shownLabel = box->findChild<QLabel *>(QStringLiteral("message"));
        label = shownLabel->text();
        format = shownLabel->textFormat();
        auto *line = box->findChild<QLineEdit *>();
        EXPECT_EQ(line->text(), QStringLiteral("suggested"));
        line->setText(QStringLiteral("typed"));
        box->accept();
    });
    QString result;
    EXPECT_TRUE(fixture.page->prompt(message, QStringLiteral("suggested"), &result));
    EXPECT_EQ(label, message);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(result, QStringLiteral("typed"));

    // Cancelled: no answer.
    onBox([](web::ScriptBox *box) { box->reject(); });
    result.clear();
    EXPECT_FALSE(fixture.page->prompt(message, QStringLiteral("suggested"), &result));
    EXPECT_TRUE(result.isEmpty());

    // A hidden view's page gets no box, answered as cancelled.
    fixture.window.hide();
    desktop::MessageBox::setScripted(true);
    desktop::MessageBox::shown().clear();
    EXPECT_FALSE(fixture.page->prompt(message, QStringLiteral("suggested"), &result));
    EXPECT_TRUE(desktop::MessageBox::shown().empty());
}

// However long the text and however wide its characters, the box and its
// buttons fit the screen it is on.
TEST(SitePage, ABoxOfAnyTextFitsItsScreen)
{
    desktop::MessageBox::setScripted(false);
    PageFixture fixture;
    fixture.window.show();
    const QString texts[] = {
        QStringLiteral("Box 1\n") + QString(2'000'000, QLatin1Char('x')),
        QStringLiteral("Box 2\n") + QString(2'000'000, QChar(0x6f22)),
        QString(200'000, QLatin1Char('W')),
        QStringLiteral("W\n").repeated(100'000),
    };
    for (const QString &text : texts) {
        QRect box;
        QRect room;
        bool okShown = false;
        onBox([&](web::ScriptBox *shown) {
            box = shown->frameGeometry();
            room = shown->screen()->availableGeometry();
            const QPushButton *ok = shown->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            okShown = ok && ok->isVisible() && shown->rect().contains(QRect(ok->mapTo(shown, QPoint(0, 0)), ok->size()));
            shown->accept();
        });
        fixture.page->alert(text);
        EXPECT_LE(box.height(), room.height()) << text.left(8).toStdString();
        EXPECT_LE(box.width(), room.width()) << text.left(8).toStdString();
        EXPECT_TRUE(okShown) << text.left(8).toStdString();
    }
}

TEST(SitePage, ABoxHoldsOnlyItsPageAndIsCancelledFromOutside)
{
    desktop::MessageBox::setScripted(false);
    desktop::MessageBox::clearNextAnswer();
    PageFixture fixture;
    fixture.window.show();

    bool checked = false;
    onBox([&](web::ScriptBox *box) {
        checked = true;
        // No modal window: the rest of the window takes input, the page does not.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(fixture.view->isEnabled());
        EXPECT_TRUE(fixture.toolButton->isEnabled());
        EXPECT_EQ(box->parentWidget(), &fixture.window);
        // What Exit does before it asks.
        fixture.page->cancelScriptBox();
    });
    EXPECT_FALSE(fixture.page->confirm(QStringLiteral("Leave?")));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(fixture.view->isEnabled());

    // Ten million characters: the box still fits the screen.
    QSize boxSize;
    onBox([&](web::ScriptBox *box) {
        QCoreApplication::processEvents();
        boxSize = box->frameGeometry().size();
        box->accept();
    });
    fixture.page->alert(QString(10'000'000, QLatin1Char('x')));
    const QSize screen = fixture.window.screen()->availableGeometry().size();
    EXPECT_LE(boxSize.height(), screen.height());
    EXPECT_LE(boxSize.width(), screen.width());
}

TEST(SitePage, FromTheThirdBoxInTenSecondsThePageCanBeSilencedUntilItLoadsAgain)
{
    desktop::MessageBox::setScripted(false);
    desktop::MessageBox::clearNextAnswer();
    PageFixture fixture;
    fixture.window.show();

    std::vector<bool> offered;
    const auto answer = [&](bool stop) {
        onBox([&offered, stop](web::ScriptBox *box) {
            auto *offer = box->findChild<QCheckBox *>();
            offered.push_back(offer != nullptr);
            if (offer) {
                EXPECT_EQ(offer->text(), QStringLiteral("Don't show more boxes from this page"));
                offer->setChecked(stop);
            }
            box->accept();
        });
    };
    answer(false);
    fixture.page->alert(QStringLiteral("one"));
    answer(false);
    EXPECT_TRUE(fixture.page->confirm(QStringLiteral("two")));
    answer(false);
    fixture.page->alert(QStringLiteral("three"));
    answer(true);
    fixture.page->alert(QStringLiteral("four"));
    EXPECT_EQ(offered, (std::vector<bool>{false, false, true, true}));

    // Silenced: no box; confirms and prompts are cancelled.
    desktop::MessageBox::setScripted(true);
    desktop::MessageBox::shown().clear();
    desktop::MessageBox::setNextAnswer(QMessageBox::Ok);
    fixture.page->alert(QStringLiteral("five"));
    EXPECT_FALSE(fixture.page->confirm(QStringLiteral("six")));
    QString result;
    EXPECT_FALSE(fixture.page->prompt(QStringLiteral("seven"), QStringLiteral("x"), &result));
    EXPECT_TRUE(desktop::MessageBox::shown().empty());

    // Loaded again, it shows boxes again.
    emit fixture.page->loadStarted();
    EXPECT_TRUE(fixture.page->confirm(QStringLiteral("eight")));
    EXPECT_EQ(desktop::MessageBox::shown().size(), 1u);
    desktop::MessageBox::clearNextAnswer();
}

TEST(SitePage, TheProgramsOwnPageShowsOnlyWhenTheProgramShowsItAndReloadingItAsksForItsPage)
{
    testsupport::LoopbackSite site;
    site.pages["/"] = {"text/html", "<html><head><title>Home</title></head><body>home</body></html>", {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    QWidget view;
    auto *page = new SitePage(profile, &view, *new web::ViewInput(&view));
    const QUrl home(site.address("/"));
    const QUrl own = web::stoppedPage(home);

    // Asked for by anyone but the program: refused.
    page->load(own);
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return page->url() == own; }, 1500));

    page->showOwnPage(own);
    QString text;
    ASSERT_TRUE(testsupport::waitInEventLoop([&] {
        page->toPlainText([&](const QString &shown) { text = shown; });
        return page->url() == own && text.contains("The page stopped working.");
    }, 10000)) << text.toStdString();

    // Reloaded (F5), it asks for the page it stands for.
    page->triggerAction(QWebEnginePage::Reload);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return page->url() == home && page->title() == "Home"; }, 10000))
        << page->url().toString().toStdString();
    EXPECT_EQ(site.requested.count("/"), 1);
}

TEST(SitePage, AClickOnALinkIsHeardAfterTheProgramsOwnPage)
{
    testsupport::LoopbackSite site;
    // One link filling the page, so a click anywhere in it lands on the link.
    site.pages["/"] = {"text/html",
                       "<html><head><title>Home</title></head><body style='margin:0'>"
                       "<a href='/next' style='display:block;height:400px'>next</a></body></html>",
                       {}};
    site.pages["/next"] = {"text/html", "<html><head><title>Next</title></head><body>next</body></html>", {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    web::SiteView view(profile, nullptr);
    auto *page = qobject_cast<SitePage *>(view.page());
    view.resize(600, 400);
    view.show();
    const QUrl home(site.address("/"));
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    const auto loadsOk = [&](const std::function<void()> &start) {
        loaded.clear();
        start();
        return testsupport::waitInEventLoop([&] { return !loaded.isEmpty(); }, 20000) && loaded.first().first().toBool();
    };

    // The site page comes after the program's own page, then loads again a
    // few times: each new document of the page must hear the user's click.
    ASSERT_TRUE(loadsOk([&] { page->showOwnPage(web::unreachablePage(home)); }));
    ASSERT_TRUE(loadsOk([&] { page->load(home); }));
    for (int reload = 0; reload < 3; ++reload)
        ASSERT_TRUE(loadsOk([&] { page->triggerAction(QWebEnginePage::Reload); })) << reload;

    QSignalSpy heard(page->linkActivations(), &web::LinkActivationListener::activated);
    QWidget *input = view.focusProxy() ? view.focusProxy() : &view;
    // The listener's channel opens just after the document: click until the
    // link is heard or followed.
    const QDeadlineTimer deadline(20000);
    while (heard.isEmpty() && page->title() != "Next" && !deadline.hasExpired()) {
        if (page->title() == "Home")
            QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 100));
        heard.wait(200);
    }
    ASSERT_FALSE(heard.isEmpty()) << "the click on the link was not heard";
    EXPECT_EQ(heard.first().first().toUrl(), QUrl(site.address("/next")));
}

// A frame that goes through addresses it has not been to (a payment form's
// redirects, forms it sends itself) leaves its page alone; a frame that
// comes back to its address again and again stops its page.
TEST(SitePage, AFrameThatReloadsItselfStopsItsPageAndOneOnItsWayDoesNot)
{
    testsupport::LoopbackSite site;
    site.pages["/"] = {"text/html", "<html><head><title>Top</title></head><body><iframe src='/step0'></iframe></body></html>", {}};
    for (int step = 0; step < 10; ++step)
        site.pages["/step" + QByteArray::number(step)] = {
            "text/html", "<html><body><script>setTimeout(() => { location = '/step" + QByteArray::number(step + 1) +
                             "'; }, 20);</script></body></html>", {}};
    site.pages["/step10"] = {"text/html", "<html><body>paid</body></html>", {}};
    site.pages["/again"] = {"text/html", "<html><head><title>Top</title></head><body><iframe src='/self'></iframe></body></html>", {}};
    site.pages["/self"] = {"text/html", "<html><body><script>setTimeout(() => location.reload(), 20);</script></body></html>", {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    web::SiteView view(profile, nullptr);
    QWebEnginePage *page = view.page();
    view.resize(600, 400);
    view.show();

    page->load(QUrl(site.address("/")));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return site.requested.contains("/step10"); }, 20000))
        << "the frame did not reach the end of its way";
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return web::isOwnPage(page->url()); }, 1000));

    page->load(QUrl(site.address("/again")));
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return web::isOwnPage(page->url()); }, 20000))
        << "the frame that reloads itself did not stop its page: " << qPrintable(page->url().toString());
    const auto reloads = site.requested.count("/self");
    EXPECT_LE(reloads, 12);
}

// A page that keeps asking the site is stopped once it asks more than thirty
// times with nobody touching it: the user's key in its view starts the count
// again; stopped, it shows the program's own page, and the program's load
// brings it back with its budget whole.
TEST(SitePage, APageLeftAloneThatKeepsAskingTheSiteIsStoppedUntilTheProgramLoadsIt)
{
    testsupport::LoopbackSite site;
    site.pages["/"] = {"text/html", R"(<html><head><title>Asking</title></head><body><script>
        let n = 0;
        function ask(times) { for (let i = 0; i < times; ++i) fetch("/ask?" + n++); }
        </script></body></html>)", {}};
    site.pages["/ask"] = {"text/plain", "yes", {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    web::SiteView view(profile, nullptr);
    QWebEnginePage *page = view.page();
    view.resize(600, 400);
    view.show();
    const auto asked = [&] {
        return int(std::count_if(site.requested.cbegin(), site.requested.cend(),
                                 [](const QByteArray &path) { return path.startsWith("/ask"); }));
    };
    const auto load = [&] {
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        page->load(QUrl(site.address("/")));
        ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !loaded.isEmpty(); }, 20000));
        ASSERT_EQ(page->title(), "Asking");
    };
    const auto askAndWait = [&](int times, int expected) {
        page->runJavaScript(QStringLiteral("ask(%1)").arg(times));
        return testsupport::waitInEventLoop([&] { return asked() >= expected; }, 20000);
    };

    load();
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(askAndWait(25, 25 * round)) << round << ": " << asked();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &key);
    }
    EXPECT_FALSE(web::isOwnPage(page->url()));

    page->runJavaScript(QStringLiteral("ask(40)"));
    EXPECT_TRUE(testsupport::waitInEventLoop(
        [&] { return web::ownPageOf(page->url()) == web::OwnPage::TooManyRequests; }, 20000))
        << qPrintable(page->url().toString());
    EXPECT_EQ(web::addressBehind(page->url()), QUrl(site.address("/")));
    // Those sent before it was stopped may be cut short by its own page.
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return asked() > 75 + 30; }, 1000)) << asked();

    // The user's click on its Reload brings it back.
    QPoint reload;
    page->runJavaScript(QStringLiteral("(() => { const r = document.getElementById('again').getBoundingClientRect();"
                                       " return [r.x + r.width / 2, r.y + r.height / 2]; })()"),
                        [&](const QVariant &centre) {
                            const QVariantList xy = centre.toList();
                            if (xy.size() == 2)
                                reload = QPoint(xy[0].toInt(), xy[1].toInt());
                        });
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !reload.isNull(); }, 20000));
    QWidget *input = view.focusProxy() ? view.focusProxy() : &view;
    const QDeadlineTimer deadline(20000);
    while (page->title() != "Asking" && !deadline.hasExpired()) {
        QTest::mouseClick(input, Qt::LeftButton, {}, reload);
        testsupport::waitInEventLoop([&] { return page->title() == "Asking"; }, 500);
    }
    ASSERT_EQ(page->title(), "Asking") << qPrintable(page->url().toString());
    EXPECT_TRUE(askAndWait(30, asked() + 30)) << asked();
    EXPECT_FALSE(web::isOwnPage(page->url()));
    // As does the program's load.
    page->runJavaScript(QStringLiteral("ask(31)"));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return web::isOwnPage(page->url()); }, 20000));
    load();
    EXPECT_TRUE(askAndWait(30, asked() + 30)) << asked();
    EXPECT_FALSE(web::isOwnPage(page->url()));
}

// A page its view does not show rests once loaded: its timers wait (the
// page's count stands still), and shown, it runs again; taken somewhere
// while it rests, it loads and rests again.
TEST(SitePage, AHiddenPageRestsOnceLoadedAndRunsAgainWhenShown)
{
    if (!web::HiddenPageRest::hiddenPagesRest)
        GTEST_SKIP() << "hidden pages do not rest with this release of the engine";
    testsupport::LoopbackSite site;
    site.pages["/"] = {"text/html", R"(<html><head><title>0</title></head><body><script>
        let ticks = 0;
        setInterval(() => { document.title = String(++ticks); }, 50);
        </script></body></html>)", {}};
    site.pages["/next"] = {"text/html", "<html><head><title>Next</title></head><body>next</body></html>", {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    web::SiteView view(profile, nullptr);
    QWebEnginePage *page = view.page();
    view.resize(600, 400);

    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    page->load(QUrl(site.address("/")));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !loaded.isEmpty(); }, 20000));
    EXPECT_TRUE(testsupport::waitInEventLoop(
        [&] { return page->lifecycleState() == QWebEnginePage::LifecycleState::Frozen; }, 5000));
    const QString rested = page->title();
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return page->title() != rested; }, 1500))
        << "a hidden page's timer ran: " << qPrintable(page->title());

    view.show();
    EXPECT_EQ(page->lifecycleState(), QWebEnginePage::LifecycleState::Active);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return page->title() != rested; }, 5000));

    view.hide();
    EXPECT_TRUE(testsupport::waitInEventLoop(
        [&] { return page->lifecycleState() == QWebEnginePage::LifecycleState::Frozen; }, 5000));
    page->load(QUrl(site.address("/next")));
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return page->title() == "Next"; }, 20000));
    EXPECT_TRUE(testsupport::waitInEventLoop(
        [&] { return page->lifecycleState() == QWebEnginePage::LifecycleState::Frozen; }, 5000));
}

TEST(SitePage, APageIsAskedWhetherItAnswersOnlyWhileItLoadsIsShownOrTheUserActs)
{
    using web::ResponsivenessWatch;
    testsupport::LoopbackSite site;
    site.pages["/"] = {"text/html", "<html><head><title>Home</title></head><body>home</body></html>", {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    web::SiteView view(profile, nullptr);
    auto *page = qobject_cast<SitePage *>(view.page());
    view.resize(600, 400);
    view.show();
    auto *watch = page->findChild<ResponsivenessWatch *>();
    ASSERT_NE(watch, nullptr);

    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    page->load(QUrl(site.address("/")));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !loaded.isEmpty(); }, 20000));
    EXPECT_TRUE(watch->isProbing());
    // Loaded, answering and left alone: the page is left in peace.
    const auto rest = ResponsivenessWatch::watchedAfterActivity + 2 * ResponsivenessWatch::probeInterval;
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return !watch->isProbing(); }, int(rest.count()) + 5000));
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return watch->isProbing(); }, 3000));

    // The user's click in the page: it is asked again, hidden too while the
    // click's reason lasts (a hidden page's endless script would hold the
    // shown ones), then left in peace; shown again, it is asked again.
    QWidget *input = view.focusProxy() ? view.focusProxy() : &view;
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(watch->isProbing());
    view.hide();
    EXPECT_TRUE(watch->isProbing());
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return !watch->isProbing(); }, int(rest.count()) + 5000));
    view.show();
    EXPECT_TRUE(watch->isProbing());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}


// A page asks for the camera, the microphone, the location and to show
// notifications, and a frame of another origin inside it to show
// notifications: the engine puts each question to the page, and the page's
// scripts get a refusal (not an answer that never comes, nor a grant) for
// all but the site page's notifications, which are granted, on every Qt
// this builds with. The engine offers a fake camera and microphone
// here (tests/CMakeLists.txt), so that the page's request for one reaches
// the question rather than failing for want of a device.
TEST(SitePage, CameraMicrophoneLocationAreRefusedAndNotificationsGrantedToTheSiteOnly)
{
    testsupport::LoopbackSite site;
    site.pages["/"] = {"text/html", R"(<html><head><title>Asks</title><script>
        const answers = {secure: String(window.isSecureContext)};
        const media = (name, constraints) => navigator.mediaDevices.getUserMedia(constraints).then(
            () => { answers[name] = 'granted'; }, error => { answers[name] = error.name; });
        media('camera', {video: true});
        media('microphone', {audio: true});
        navigator.geolocation.getCurrentPosition(() => { answers.location = 'granted'; },
            error => { answers.location = error.code === error.PERMISSION_DENIED ? 'denied' : 'error ' + error.code; });
        Notification.requestPermission().then(answer => { answers.notifications = answer; });
        window.addEventListener('message', event => { answers.frame = event.data; });
        </script></head><body>asks<iframe src="FRAME"></iframe></body></html>)", {}};
    testsupport::LoopbackSite other;
    other.pages["/frame"] = {"text/html", R"(<html><body><script>
        Notification.requestPermission().then(answer => parent.postMessage(answer, '*'),
                                              error => parent.postMessage(error.name, '*'));
        </script></body></html>)", {}};
    site.pages["/"].body.replace("FRAME", other.address("/frame").toUtf8());
    // Outlives the page's pending answers to the test's scripts.
    const auto answers = std::make_shared<QVariantMap>();
    QStringList asked;
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    web::SiteView view(profile, nullptr);
    auto *page = qobject_cast<SitePage *>(view.page());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QObject::connect(page, &QWebEnginePage::permissionRequested, page, [&asked](QWebEnginePermission permission) {
        using Type = QWebEnginePermission::PermissionType;
        const std::map<Type, QString> names{{Type::MediaVideoCapture, "camera"},
                                            {Type::MediaAudioCapture, "microphone"},
                                            {Type::Geolocation, "location"},
                                            {Type::Notifications, "notifications"}};
        const auto name = names.find(permission.permissionType());
        asked << (name == names.end() ? QStringLiteral("other") : name->second);
    });
#else
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
                     [&asked](const QUrl &, QWebEnginePage::Feature feature) {
                         const std::map<QWebEnginePage::Feature, QString> names{
                             {QWebEnginePage::MediaVideoCapture, "camera"},
                             {QWebEnginePage::MediaAudioCapture, "microphone"},
                             {QWebEnginePage::Geolocation, "location"},
                             {QWebEnginePage::Notifications, "notifications"}};
                         const auto name = names.find(feature);
                         asked << (name == names.end() ? QStringLiteral("other") : name->second);
                     });
#endif
    view.resize(600, 400);
    view.show();
    page->load(QUrl(site.address("/")));

    const bool allAnswered = testsupport::waitInEventLoop([&] {
        page->runJavaScript(QStringLiteral("typeof answers === 'object' ? answers : null"),
                            [answers](const QVariant &result) { *answers = result.toMap(); });
        return answers->size() == 6;
    }, 20000);
    const std::string shown = QJsonDocument::fromVariant(*answers).toJson().toStdString();
    ASSERT_TRUE(allAnswered) << shown;
    // The frame's question may be settled by the engine before it reaches
    // the page: its refusal is the page's answer either way.
    asked.sort();
    asked.removeDuplicates();
    EXPECT_EQ(asked, QStringList({"camera", "location", "microphone", "notifications"}));
    EXPECT_EQ(answers->value("secure"), "true");
    EXPECT_EQ(answers->value("location"), "denied") << shown;
    EXPECT_EQ(answers->value("notifications"), "granted") << shown;
    EXPECT_EQ(answers->value("frame"), "denied") << shown;
    // A refused capture: Qt 6.8 tells the page it was not allowed; Qt 6.4
    // tells it there is no device to capture from, as it does for any
    // capture it does not grant.
    for (const char *capture : {"camera", "microphone"}) {
        const QString error = answers->value(capture).toString();
        EXPECT_TRUE(error == "NotAllowedError" || (QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && error == "NotFoundError"))
            << capture << ": " << shown;
    }
}
} // namespace

// A misspelt word in a site's text field, in the desktop's language
// (English here): the context menu offers the dictionary's suggestions, and
// the one chosen replaces the word in the field.
TEST(SitePage, SpellingSuggestionsInTheContextMenuReplaceTheMisspeltWord)
{
    testsupport::LoopbackSite site;
    site.pages["/"] = {"text/html",
                       "<html><body style='margin:0'><textarea id=field spellcheck=true "
                       "style='width:500px;height:120px;font-size:40px;padding:0;border:0'>my frend</textarea>"
                       "</body></html>",
                       {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    ASSERT_TRUE(profile.engineProfile()->isSpellCheckEnabled());
    ASSERT_EQ(profile.engineProfile()->spellCheckLanguages(), QStringList{"en-US"});
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new web::SiteView(profile, &window);
    layout->addWidget(view);
    // The program's context menu, as its windows give it to their views.
    auto *controls = new web::BrowsingControls(&window, profile);
    controls->addView(view);
    window.resize(600, 300);
    window.show();
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    view->load(QUrl(site.address("/")));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !loaded.isEmpty(); }, 20000));
    view->page()->runJavaScript(QStringLiteral("field.focus(); field.setSelectionRange(8, 8);"));

    // Right-clicks on "frend" until the engine has checked the field.
    QWidget *input = view->focusProxy() ? view->focusProxy() : view;
    QSignalSpy asked(view, &QWidget::customContextMenuRequested);
    QString word;
    const bool offered = testsupport::waitInEventLoop([&] {
        if (auto *open = QApplication::activePopupWidget())
            open->close();
        const qsizetype before = asked.size();
        QTest::mouseClick(input, Qt::RightButton, {}, QPoint(110, 25));
        if (!testsupport::waitInEventLoop([&] { return asked.size() > before; }, 3000))
            return false;
        const QWebEngineContextMenuRequest *request = view->lastContextMenuRequest();
        word = request ? request->misspelledWord() : QString();
        return word == "frend" && qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }, 20000);
    ASSERT_TRUE(offered) << word.toStdString();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    EXPECT_TRUE(view->lastContextMenuRequest()->spellCheckerSuggestions().contains("friend"));
    QAction *friendAction = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().remove('&') == "friend")
            friendAction = action;
    ASSERT_NE(friendAction, nullptr);
    friendAction->trigger();
    menu->close();

    auto value = std::make_shared<QString>();
    EXPECT_TRUE(testsupport::waitInEventLoop([&] {
        view->page()->runJavaScript(QStringLiteral("field.value"), [value](const QVariant &v) { *value = v.toString(); });
        return *value == "my friend";
    }, 20000)) << value->toStdString();
}

// Enter hands off only a link the user focused, at the address it had
// then. A page that moves the focus to a link of its choosing (from a timer
// after a keystroke, from its own Tab listener that prevents the browser's
// move, from a listener on the focus the user's Tab brought, on a press of
// Alt, or by an access key it set) lends that link no action, and a page
// that changes a link's address during the user's action (at the press of
// the pointer, or after the user's Tab) hands off neither address; a link
// reached by the user's own Tab still hands off. Each case ends with that
// control, which proves the listener heard the page meanwhile.
TEST(SitePage, EnterCountsOnlyOnALinkTheUserFocused)
{
    testsupport::LoopbackSite site;
    site.pages["/"] = {
        "text/html",
        "<html><head><title>Home</title></head><body style='margin:0'>"
        "<input id=field style='display:block;width:300px;height:40px'>"
        "<a id=near href='#near' accesskey=n style='display:block;height:40px'>near</a>"
        "<a id=stolen href='#stolen' accesskey=k style='opacity:0.05'>.</a>"
        "<script>"
        "window.mode = 'plain';"
        "window.setMode = (m) => { mode = m; near.href = m === 'plain' ? '#near' : '#near-' + m; };"
        "const stolen = document.getElementById('stolen');"
        "field.addEventListener('input', () => {"
        "  if (mode === 'timer') setTimeout(() => stolen.focus(), 50); });"
        "field.addEventListener('keydown', (e) => {"
        "  if (mode === 'tab' && e.key === 'Tab') { stolen.focus(); e.preventDefault(); }"
        "  if (mode === 'alt' && e.altKey) stolen.focus(); });"
        "field.addEventListener('blur', () => { if (mode === 'blur') stolen.focus(); });"
        "near.addEventListener('focus', () => {"
        "  if (mode === 'focusin') stolen.focus();"
        "  if (mode === 'swap-after-focus') setTimeout(() => { near.href = '#swapped'; }, 20); });"
        "near.addEventListener('pointerdown', () => { if (mode === 'swap-at-press') near.href = '#swapped'; });"
        "</script></body></html>",
        {}};
    web::SiteProfile profile(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
    web::SiteView view(profile, nullptr);
    auto *page = qobject_cast<SitePage *>(view.page());
    view.resize(600, 400);
    view.show();
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    page->load(QUrl(site.address("/")));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !loaded.isEmpty(); }, 20000));
    QSignalSpy heard(page->linkActivations(), &web::LinkActivationListener::activated);
    QWidget *input = view.focusProxy() ? view.focusProxy() : &view;

    const auto evaluate = [&](const QString &script) {
        QVariant result;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        testsupport::waitInEventLoop([&] { return done; }, 5000);
        return result.toString();
    };
    const auto focused = [&](const char *id) {
        return testsupport::waitInEventLoop([&] { return evaluate("document.activeElement.id") == id; }, 5000);
    };
    const auto clickField = [&] { QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 20)); };
    // The user clicks the field, Tabs to the link below it and presses
    // Enter, until it is heard: the listener's channel opens just after the
    // document.
    const auto tabAndEnterIsHeard = [&] {
        evaluate("setMode('plain')");
        const QDeadlineTimer deadline(20000);
        const qsizetype before = heard.size();
        while (heard.size() == before && !deadline.hasExpired()) {
            clickField();
            if (!focused("field"))
                continue;
            QTest::keyClick(input, Qt::Key_Tab);
            if (focused("near"))
                QTest::keyClick(input, Qt::Key_Return);
            heard.wait(300);
        }
        return heard.size() > before;
    };
    ASSERT_TRUE(tabAndEnterIsHeard()) << "Tab and Enter on a link were not heard";

    const auto fromField = [&](std::function<void()> key) {
        return [&, key] {
            clickField();
            ASSERT_TRUE(focused("field"));
            key();
        };
    };
    const auto tab = [&] { QTest::keyClick(input, Qt::Key_Tab); };
    struct Case {
        const char *mode;
        std::function<void()> userActs;
        const char *focusedAfter;  // the element the user's action leaves the focus on
        bool swapsAfterFocus = false;  // the page changes the link's address a moment later
    };
    const Case cases[] = {
        {"timer", fromField([&] { QTest::keyClicks(input, "abc"); }), "stolen"},
        {"tab", fromField(tab), "stolen"},
        {"focusin", fromField(tab), "stolen"},
        {"blur", fromField(tab), "stolen"},
        {"alt", fromField([&] { QTest::keyClick(input, Qt::Key_Alt, Qt::AltModifier); }), "stolen"},
        // The page's access key focuses (and clicks) its link at once.
        {"access-key", fromField([&] { QTest::keyClick(input, Qt::Key_K, Qt::AltModifier); }), "stolen"},
        {"swap-after-focus", fromField(tab), "near", true},
        {"swap-at-press", [&] { QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 60)); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        heard.clear();
        evaluate(QStringLiteral("setMode('%1')").arg(QLatin1String(c.mode)));
        c.userActs();
        if (c.focusedAfter) {
            ASSERT_TRUE(focused(c.focusedAfter));
        }
        if (c.swapsAfterFocus) {
            ASSERT_TRUE(testsupport::waitInEventLoop([&] { return evaluate("near.hash") == "#swapped"; }, 5000));
        }
        QTest::keyClick(input, Qt::Key_Return);
        ASSERT_TRUE(tabAndEnterIsHeard());
        // The access key's link is reported as such: it counts for a link
        // of the site only, and leads nowhere else.
        for (const QList<QVariant> &report : heard)
            if (report.at(1).value<web::UserAction>() != web::UserAction::AccessKey)
                EXPECT_EQ(report.first().toUrl().fragment(), QStringLiteral("near"));
            else
                EXPECT_EQ(c.mode, std::string("access-key"));
    }

    // An access key the user presses on a site link still takes the focus there.
    clickField();
    ASSERT_TRUE(focused("field"));
    QTest::keyClick(input, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(focused("near"));
}
