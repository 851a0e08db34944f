// The browser habits of a window with site views: keys, zoom kept per site,
// the find bar and downloads, against a small site on loopback.
#include "LoopbackSite.h"
#include "ReservedPort.h"
#include "RecordedHandOff.h"
#include "TestSupport.h"
#include "core/Files.h"
#include "web/browsing/BrowsingControls.h"
#include "web/browsing/FindBar.h"
#include "web/browsing/ZoomMemory.h"
#include "web/downloads/DownloadBar.h"
#include "web/downloads/DownloadGate.h"
#include "web/page/SitePage.h"
#include "web/page/SiteProfile.h"
#include "web/page/SiteView.h"
#include "web/page/ViewInput.h"
#include "web/policy/LinkActivationListener.h"
#include "web/policy/OwnPageAddresses.h"
#include "web/recovery/OwnPages.h"
#include "web/recovery/SiteAnswerWait.h"
#include "web/recovery/UnreachableSiteRetry.h"
#include "desktop/MessageBox.h"

#include <QDir>
#include <QLabel>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The desktop the test's pages and windows hand addresses to: it records them.
testsupport::RecordedHandOff recordedDesktop;

using testsupport::LoopbackSite;

QByteArray html(const char *title, const char *body)
{
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

// A window as the program makes it: the bars under a tab row of two views.
struct BrowsingWindow {
    explicit BrowsingWindow(web::SiteProfile &profile)
        : profile(profile), controls(new web::BrowsingControls(&window, profile))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(tabs);
        layout->addWidget(controls->findBar());
        layout->addWidget(controls->downloadBar());
        for (QWebEngineView *&view : views) {
            view = new QWebEngineView(profile.engineProfile(), tabs);
            tabs->addTab(view, QStringLiteral("Page"));
            inputs[&view - views] = new web::ViewInput(view);
            controls->addView(view, *inputs[&view - views]);
        }
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    bool load(QWebEngineView *view, const QString &address)
    {
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        view->load(QUrl(address));
        return testsupport::waitInEventLoop([&] { return !finished.isEmpty(); }, 20000) && finished.last().value(0).toBool();
    }
    // The user's click on a site link to ADDRESS in the first view, as its
    // site page hears of it, and the load the link starts.
    void clickLink(const QUrl &address)
    {
        useSitePage();
        sitePage->userInput()->note(web::UserAction::Pointer);
        sitePage->linkActivations()->report(address.toString(), false);
        views[0]->load(address);
    }
    // The first view shows a site page, as the program's views do.
    void useSitePage()
    {
        if (!sitePage) {
            sitePage = new web::SitePage(profile, views[0], *inputs[0]);
            views[0]->setPage(sitePage);
        }
    }
    web::SiteProfile &profile;
    QWidget window;
    QTabWidget *tabs = new QTabWidget(&window);
    web::BrowsingControls *controls;
    QWebEngineView *views[2] = {};
    web::ViewInput *inputs[2] = {};
    web::SitePage *sitePage = nullptr;
};

class BrowsingControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
        QDir().mkpath(home.path() + "/config");
        testsupport::writeFile(home.path() + "/config/user-dirs.dirs",
                               "XDG_DOWNLOAD_DIR=\"" + QFile::encodeName(home.path()) + "/downloads\"\n");
        site.pages["/"] = {"text/html", html("First", "<a href='/second'>second</a>"), {}};
        site.pages["/second"] = {"text/html", html("Second", "the second page"), {}};
        site.pages["/find"] = {"text/html", html("Find", "apple banana apple cherry Apple"), {}};
        site.pages["/guide.pdf"] = {"application/pdf", QByteArray("%PDF-1.4 guide\n").repeated(1000),
                                    "Content-Disposition: attachment; filename=\"guide.pdf\"\r\n"};
        profile.emplace(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);  // off the record
    }
    QTemporaryDir home;
    LoopbackSite site;
    std::optional<web::SiteProfile> profile;
};

TEST_F(BrowsingControlsTest, KeysReloadGoBackAndForwardAndZoomTheShownView)
{
    BrowsingWindow w(*profile);
    QWebEngineView *shown = w.views[0];
    ASSERT_TRUE(w.load(shown, site.address("/")));
    ASSERT_TRUE(w.load(shown, site.address("/second")));
    ASSERT_EQ(w.controls->shownView(), shown);

    const auto requestsOf = [&](const char *path) { return site.requested.count(path); };
    const qsizetype secondBefore = requestsOf("/second");
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_F5), Qt::CTRL | Qt::Key_R}) {
        const qsizetype before = requestsOf("/second");
        QTest::keyClick(&w.window, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(testsupport::waitInEventLoop([&] { return requestsOf("/second") > before; }, 20000)) << key.toCombined();
    }
    EXPECT_GE(requestsOf("/second"), secondBefore + 2);

    QTest::keyClick(&w.window, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return shown->title() == "First"; }, 20000)) << shown->title().toStdString();
    QTest::keyClick(&w.window, Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return shown->title() == "Second"; }, 20000)) << shown->title().toStdString();
    // Backspace is the page's, even where the keyboard scheme binds it to Back.
    QTest::keyClick(&w.window, Qt::Key_Backspace);
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return shown->title() != "Second"; }, 1000)) << shown->title().toStdString();
    // The mouse's back button, on the widget that takes the view's input.
    QWidget *input = shown->focusProxy() ? shown->focusProxy() : shown;
    QTest::mouseClick(input, Qt::BackButton);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return shown->title() == "First"; }, 20000)) << shown->title().toStdString();

    QTest::keyClick(&w.window, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&w.window, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(shown->zoomFactor(), 1.25);
    QTest::keyClick(&w.window, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(shown->zoomFactor(), 1.1);
    QWheelEvent wheel(QPointF(10, 10), input->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(input, &wheel);
    EXPECT_DOUBLE_EQ(shown->zoomFactor(), 1.25);
    QTest::keyClick(&w.window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(shown->zoomFactor(), 1.0);

    // The hidden tab is never the one the keys act on.
    w.tabs->setCurrentIndex(1);
    ASSERT_TRUE(w.load(w.views[1], site.address("/find")));
    QTest::keyClick(&w.window, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(&w.window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(w.views[1]->zoomFactor(), 1.1);
    EXPECT_EQ(shown->title(), "First");
}

// F5 on the answer to a form's POST asks before sending the form again: No
// sends nothing, Yes sends it once; a page a GET brought reloads unasked.
TEST_F(BrowsingControlsTest, ReloadingTheAnswerToAPostAsksBeforeSendingTheFormAgain)
{
    site.pages["/form"] = {"text/html", html("Form", "<form method=post action='/login'><input name=user value=a></form>"), {}};
    site.pages["/login"] = {"text/html", html("Welcome", "logged in"), {}};
    BrowsingWindow w(*profile);
    w.useSitePage();
    QWebEngineView *shown = w.views[0];
    ASSERT_TRUE(w.load(shown, site.address("/form")));
    QSignalSpy finished(shown, &QWebEngineView::loadFinished);
    shown->page()->runJavaScript(QStringLiteral("document.forms[0].submit()"));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return shown->title() == "Welcome" && !finished.isEmpty(); }, 20000));
    const auto posts = [&] { return site.methods.count("POST"); };
    ASSERT_EQ(posts(), 1);

    desktop::MessageBox::setScripted(true);
    desktop::MessageBox::shown().clear();
    desktop::MessageBox::setNextAnswer(QMessageBox::No);
    QTest::keyClick(&w.window, Qt::Key_F5);
    ASSERT_EQ(desktop::MessageBox::shown().size(), 1u);
    EXPECT_EQ(desktop::MessageBox::shown().at(0).kind, desktop::MessageBox::Kind::Confirmation);
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return posts() > 1; }, 1500));

    // The form sent again, and its answer shown: the next load is not
    // taken for the end of this one.
    finished.clear();
    desktop::MessageBox::setNextAnswer(QMessageBox::Yes);
    QTest::keyClick(&w.window, Qt::Key_F5);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return posts() == 2 && !finished.isEmpty(); }, 20000));
    EXPECT_EQ(desktop::MessageBox::shown().size(), 2u);

    // A page a GET brought: no question.
    ASSERT_TRUE(w.load(shown, site.address("/second")));
    const qsizetype before = site.requested.count("/second");
    QTest::keyClick(&w.window, Qt::Key_F5);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return site.requested.count("/second") > before; }, 20000));
    EXPECT_EQ(desktop::MessageBox::shown().size(), 2u);
    EXPECT_EQ(posts(), 2);
    desktop::MessageBox::setScripted(false);
}

TEST_F(BrowsingControlsTest, TheZoomIsKeptPerSiteForTheNextRun)
{
    {
        BrowsingWindow w(*profile);
        ASSERT_TRUE(w.load(w.views[0], site.address("/")));
        QTest::keyClick(&w.window, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(&w.window, Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(w.views[0]->zoomFactor(), 1.25);
    }
    EXPECT_TRUE(web::ZoomMemory::settingsPath().startsWith(home.path() + "/config/"));
    EXPECT_TRUE(QFile::exists(web::ZoomMemory::settingsPath()));

    BrowsingWindow next(*profile);
    ASSERT_TRUE(next.load(next.views[1], site.address("/second")));
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return qAbs(next.views[1]->zoomFactor() - 1.25) < 0.001; }));
    // Another site (another port is another origin) keeps its own zoom.
    EXPECT_DOUBLE_EQ(web::ZoomMemory().factorFor(QUrl("http://127.0.0.1:1/")), 1.0);
}

TEST_F(BrowsingControlsTest, TheFindBarCountsMatchesStepsThroughThemAndClosesWithEscape)
{
    BrowsingWindow w(*profile);
    ASSERT_TRUE(w.load(w.views[0], site.address("/find")));
    web::FindBar *bar = w.controls->findBar();
    QSignalSpy counts(bar, &web::FindBar::countShown);
    QTest::keyClick(&w.window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(bar->textBox()->hasFocus());

    const auto nextCount = [&] {
        const qsizetype before = counts.size();
        return testsupport::waitInEventLoop([&] { return counts.size() > before; }, 10000) ? counts.last().value(0).toString() : QString();
    };
    QTest::keyClicks(bar->textBox(), "appl");
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return bar->countText() == "1 of 3"; }, 10000)) << bar->countText().toStdString();
    QTest::keyClick(bar->textBox(), Qt::Key_Return);
    EXPECT_EQ(nextCount(), "2 of 3");
    QTest::keyClick(bar->textBox(), Qt::Key_Return);
    EXPECT_EQ(nextCount(), "3 of 3");
    QTest::keyClick(bar->textBox(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(nextCount(), "2 of 3");
    QTest::keyClicks(bar->textBox(), "x");
    EXPECT_EQ(nextCount(), "No matches");
    if (const QString dir = qEnvironmentVariable("SCREENSHOT_DIR"); !dir.isEmpty()) {
        bar->textBox()->setText("apple");
        nextCount();
        w.window.grab().save(dir + "/find-bar.png");
    }

    QTest::keyClick(bar->textBox(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(BrowsingControlsTest, DownloadsOfTheSiteGoIntoTheDownloadFolderUnderUniqueNames)
{
    BrowsingWindow w(*profile);
    const QString folder = home.path() + "/downloads";
    ASSERT_EQ(web::DownloadGate::folder(), folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::writeFile(folder + "/guide.pdf", "the user's own file");

    const QUrl guide(site.address("/guide.pdf"));
    const auto clickGuide = [&] { w.clickLink(guide); };
    w.useSitePage();

    // The folder's files, hidden ones included. The engine checks that the
    // folder is writable before it names a download, with a file of its own
    // that it removes at once (".org.chromium.Chromium.XXXXXX"): it is not
    // counted while it is there, and must be gone when the folder settles.
    const auto files = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden); };
    const auto written = [&] {
        QStringList names = files();
        names.removeIf([](const QString &name) { return name.startsWith(".org.chromium.Chromium."); });
        return names;
    };

    // Without the click: asked for, and nothing written.
    w.views[0]->load(guide);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return site.requested.count("/guide.pdf") >= 1; }, 20000));
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return written().size() != 1; }, 1000))
        << written().join(", ").toStdString();
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return files().size() == 1; })) << files().join(", ").toStdString();

    const QByteArray served = site.pages["/guide.pdf"].body;
    for (const char *expected : {"guide (1).pdf", "guide (2).pdf"}) {
        clickGuide();
        EXPECT_TRUE(testsupport::waitInEventLoop([&] { return testsupport::readFile(folder + "/" + expected) == served; }, 20000))
            << expected;
    }
    EXPECT_EQ(testsupport::readFile(folder + "/guide.pdf"), "the user's own file");
    // Nothing is left under a temporary name.
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return files().size() == 3; })) << files().join(", ").toStdString();
    EXPECT_TRUE(w.controls->downloadBar()->isVisible());
    EXPECT_TRUE(testsupport::waitInEventLoop([&] {
        return w.controls->downloadBar()->findChildren<QPushButton *>().size() == 4;  // Open, Show in folder, twice
    }));
    if (const QString dir = qEnvironmentVariable("SCREENSHOT_DIR"); !dir.isEmpty())
        w.window.grab().save(dir + "/download-bar.png");

    // A download from another origin is cancelled: nothing is written.
    web::DownloadGate elsewhere(profile->engineProfile(),
                                 web::SiteOrigins::fromAddresses("https://members.test.example"));
    profile->downloads()->disconnect();
    profile->engineProfile()->disconnect(profile->downloads());
    clickGuide();
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return site.requested.count("/guide.pdf") >= 4; }, 20000));
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return written().size() != 3; }, 1000))
        << written().join(", ").toStdString();
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return files().size() == 3; })) << files().join(", ").toStdString();
}

// A download folder that takes no file (a FIFO or a file of its name) fails
// the click's download at once, and the bar names the folder and why; the
// window goes on answering. Such a click once held the program for ever.
TEST_F(BrowsingControlsTest, ADownloadFolderThatIsNoFolderSaysSoOnTheBar)
{
    BrowsingWindow w(*profile);
    const QString folder = home.path() + "/downloads";
    const QUrl guide(site.address("/guide.pdf"));
    const struct {
        std::function<bool()> make;
        int error;
    } cases[] = {
        {[&] { return ::mkfifo(QFile::encodeName(folder).constData(), 0600) == 0; }, ENOTDIR},
        {[&] { return QFile(folder).open(QIODevice::WriteOnly); }, ENOTDIR},
        // A folder the user may not write in (root writes anywhere).
        {[&] { return ::geteuid() != 0 && QDir().mkdir(folder) && ::chmod(QFile::encodeName(folder).constData(), 0500) == 0; },
         EACCES},
    };
    for (const auto &c : cases) {
        if (!c.make())
            continue;
        const QString expected = "guide.pdf: not saved, the download folder " + folder +
                                 " cannot take it (" + core::systemErrorText(c.error) + ")";
        w.clickLink(guide);
        EXPECT_TRUE(testsupport::waitInEventLoop([&] {
            for (const QLabel *label : w.controls->downloadBar()->findChildren<QLabel *>())
                if (label->toolTip() == expected)
                    return true;
            return false;
        }, 20000)) << expected.toStdString();
        EXPECT_TRUE(QDir(folder).isEmpty());
        ASSERT_TRUE(QFileInfo(folder).isDir() ? QDir().rmdir(folder) : QFile::remove(folder));
    }
}

// The user's click on a site link that the site redirects to a file saves
// that file once, as a click on a link to it would; a download no click
// led to is refused, and the download bar says why.
TEST_F(BrowsingControlsTest, AClickedLinkRedirectedToAFileSavesItOnceAndARefusalSaysWhy)
{
    BrowsingWindow w(*profile);
    const QString folder = home.path() + "/downloads";
    site.pages["/links"] = {"text/html",
                            "<html><head><title>Links</title></head><body style='margin:0'>"
                            "<a href='/go' style='display:block;height:400px'>go</a></body></html>",
                            {}};
    site.pages["/go"] = {"text/plain", "", "Location: /files/via-redirect.txt\r\n", "302 Found"};
    site.pages["/files/via-redirect.txt"] = {"text/plain", "saved through a redirect",
                                             "Content-Disposition: attachment; filename=\"via-redirect.txt\"\r\n"};
    w.useSitePage();
    ASSERT_TRUE(w.load(w.views[0], site.address("/links")));
    QWidget *input = w.views[0]->focusProxy() ? w.views[0]->focusProxy() : w.views[0];
    const QString saved = folder + "/via-redirect.txt";
    // The page's script world hears clicks once its channel is open: click
    // until one is heard.
    QSignalSpy heard(w.sitePage->linkActivations(), &web::LinkActivationListener::activated);
    const QDeadlineTimer deadline(20000);
    while (heard.isEmpty() && !deadline.hasExpired()) {
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 100));
        heard.wait(300);
    }
    ASSERT_FALSE(heard.isEmpty());
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return testsupport::readFile(saved) == "saved through a redirect"; },
                                             20000));

    // The page's own way to a file saves nothing and says why.
    site.pages["/files/scripted.txt"] = {"text/plain", "not to be saved",
                                         "Content-Disposition: attachment; filename=\"scripted.txt\"\r\n"};
    site.pages["/go-script"] = {"text/plain", "", "Location: /files/scripted.txt\r\n", "302 Found"};
    w.views[0]->page()->runJavaScript(QStringLiteral("location = '/go-script'"));
    const auto refusal = [&] {
        for (const QLabel *label : w.controls->downloadBar()->findChildren<QLabel *>())
            if (label->toolTip() == QLatin1String("scripted.txt: not saved, it did not come from your click on a link"))
                return true;
        return false;
    };
    EXPECT_TRUE(testsupport::waitInEventLoop(refusal, 20000));
    EXPECT_TRUE(w.controls->downloadBar()->isVisible());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"via-redirect.txt"});
}

// The user's click on a site link that the site redirects to a file on
// another host (a CDN) saves that file once, shown on the window's bar, and
// hands nothing to the desktop; one redirected to a page on another host
// hands that address to the desktop once, and the view stays on the site.
// A redirect to data:, file:, another program's scheme or round in circles
// shows the program's own page saying so, not the engine's error page.
TEST_F(BrowsingControlsTest, AClickRedirectedToAnotherHostSavesItsFileOnceOrHandsItsPageOff)
{
    BrowsingWindow w(*profile);
    // What the profile's pages hand to the desktop.
    QStringList &handedOff = recordedDesktop.addresses;
    handedOff.clear();
    LoopbackSite cdn;
    cdn.pages["/dl"] = {"text/plain", "the file from the other host",
                        "Content-Disposition: attachment; filename=\"from-cdn.txt\"\r\n"};
    cdn.pages["/partner"] = {"text/html", html("Partner", "another site's page"), {}};
    cdn.pages["/hop"] = {"text/plain", "", "Location: /dl\r\n", "302 Found"};
    const auto redirect = [](const QString &to) {
        return LoopbackSite::Page{"text/plain", "", "Location: " + to.toUtf8() + "\r\n", "302 Found"};
    };
    site.pages["/go/cdn"] = redirect(cdn.address("/hop"));
    site.pages["/go/partner"] = redirect(cdn.address("/partner"));
    site.pages["/go/data"] = redirect(QStringLiteral("data:text/html,<title>inside</title>"));
    site.pages["/go/file"] = redirect(QStringLiteral("file://") + home.path() + "/scratch.html");
    site.pages["/go/custom"] = redirect(QStringLiteral("vnd.zentravo-test:run"));
    for (int hop = 0; hop < 30; ++hop)
        site.pages["/go/loop" + QByteArray::number(hop)] = redirect("/go/loop" + QString::number(hop + 1));
    testsupport::writeFile(home.path() + "/scratch.html", "<title>scratch</title>");
    w.useSitePage();
    // Loads a site page with one link to TARGET, and clicks it until the
    // page's script world hears the click.
    const auto clickLinkTo = [&](const char *target) {
        const QByteArray path = QByteArray("/links") + target;
        site.pages[path] = {"text/html",
                            QByteArray("<html><head><title>Links</title></head><body style='margin:0'><a href='") +
                                target + "' style='display:block;height:400px'>go</a></body></html>",
                            {}};
        if (!w.load(w.views[0], site.address(path.constData())))
            return false;
        QSignalSpy heard(w.sitePage->linkActivations(), &web::LinkActivationListener::activated);
        const QDeadlineTimer deadline(20000);
        while (heard.isEmpty() && !deadline.hasExpired()) {
            QWidget *input = w.views[0]->focusProxy() ? w.views[0]->focusProxy() : w.views[0];
            QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 100));
            heard.wait(300);
        }
        return !heard.isEmpty();
    };
    const QString folder = home.path() + "/downloads";
    const auto files = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden); };

    ASSERT_TRUE(clickLinkTo("/go/cdn"));
    ASSERT_TRUE(testsupport::waitInEventLoop(
        [&] { return testsupport::readFile(folder + "/from-cdn.txt") == "the file from the other host"; }, 20000))
        << files().join(", ").toStdString();
    EXPECT_TRUE(w.controls->downloadBar()->isVisible());
    EXPECT_TRUE(w.views[0]->url().path().startsWith(QLatin1String("/links")));

    ASSERT_TRUE(clickLinkTo("/go/partner"));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return !handedOff.isEmpty(); }, 20000));
    EXPECT_EQ(handedOff, QStringList{cdn.address("/partner")});
    EXPECT_TRUE(w.views[0]->url().path().startsWith(QLatin1String("/links")));

    const struct {
        const char *link;
        web::OwnPage shown;
    } refused[] = {
        {"/go/data", web::OwnPage::Misdirected},
        {"/go/file", web::OwnPage::Misdirected},
        {"/go/custom", web::OwnPage::Misdirected},
        {"/go/loop0", web::OwnPage::RedirectLoop},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(clickLinkTo(c.link));
        EXPECT_TRUE(testsupport::waitInEventLoop([&] { return web::ownPageOf(w.views[0]->url()) == c.shown; }, 20000))
            << w.views[0]->url().toString().toStdString();
        // It leads back to the page the user was on.
        EXPECT_EQ(web::addressBehind(w.views[0]->url()).path(), QLatin1String("/links") + c.link);
    }

    EXPECT_EQ(files(), QStringList{"from-cdn.txt"});
    EXPECT_EQ(handedOff, QStringList{cdn.address("/partner")});
    EXPECT_EQ(cdn.requested.count("/dl"), 1);
}

// The server's redirects of a form the user sends are the user's
// navigation, not the page taking itself somewhere: the answer shows after
// three redirects and after six. A page that refreshes itself at once
// through a redirect is still stopped with the program's own page.
TEST_F(BrowsingControlsTest, AFormSentThroughRedirectsShowsItsAnswerAndARefreshLoopIsStillStopped)
{
    BrowsingWindow w(*profile);
    w.useSitePage();
    const auto title = [&] { return w.views[0]->page()->title(); };
    for (const int redirects : {3, 6}) {
        SCOPED_TRACE(redirects);
        const QByteArray prefix = "/form" + QByteArray::number(redirects);
        site.pages[prefix] = {"text/html",
                              html("Form", "<form action='" + prefix + "-0' method=get style='margin:0'>"
                                           "<button style='display:block;width:400px;height:300px'>Send</button>"
                                           "</form>"),
                              {}};
        site.pages[prefix + "-0?"] = {"text/plain", "", "Location: " + prefix + "-1\r\n", "302 Found"};
        for (int hop = 1; hop < redirects; ++hop)
            site.pages[prefix + "-" + QByteArray::number(hop)] = {
                "text/plain", "", "Location: " + prefix + "-" + QByteArray::number(hop + 1) + "\r\n", "302 Found"};
        site.pages[prefix + "-" + QByteArray::number(redirects)] = {"text/html", html("Answered", "thank you"), {}};
        ASSERT_TRUE(w.load(w.views[0], site.address(prefix.constData())));
        // Click until the page sends the form (a click before the page is
        // drawn goes nowhere), once.
        const QByteArray sent = prefix + "-0?";
        const QDeadlineTimer deadline(20000);
        while (!site.requested.contains(sent) && !deadline.hasExpired()) {
            QWidget *input = w.views[0]->focusProxy() ? w.views[0]->focusProxy() : w.views[0];
            QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 100));
            testsupport::waitInEventLoop([&] { return site.requested.contains(sent); }, 500);
        }
        EXPECT_TRUE(testsupport::waitInEventLoop([&] { return title() == QLatin1String("Answered"); }, 20000))
            << w.views[0]->url().toString().toStdString();
    }

    site.pages["/refresh"] = {"text/html", html("Refresh", "<meta http-equiv=refresh content='0;url=/bounce'>"), {}};
    site.pages["/bounce"] = {"text/plain", "", "Location: /refresh\r\n", "302 Found"};
    w.views[0]->load(QUrl(site.address("/refresh")));
    EXPECT_TRUE(testsupport::waitInEventLoop(
        [&] { return web::ownPageOf(w.views[0]->url()) == web::OwnPage::Reloading; }, 20000))
        << w.views[0]->url().toString().toStdString();
    EXPECT_LT(site.requested.count("/refresh"), 10);
}

TEST_F(BrowsingControlsTest, ProgramsScriptsAndDesktopEntriesAreSavedWithoutExecuteBitAndNotOfferedToOpen)
{
    BrowsingWindow w(*profile);
    const QString folder = home.path() + "/downloads";
    const auto attachment = [](const char *name) {
        return QByteArray("Content-Disposition: attachment; filename=\"") + name + "\"\r\n";
    };
    site.pages["/install.sh"] = {"application/x-shellscript", "#!/bin/sh\necho hello\n", attachment("install.sh")};
    site.pages["/start.desktop"] = {"text/plain", "[Desktop Entry]\nType=Application\nExec=sh\n", attachment("start.desktop")};
    site.pages["/readme.txt"] = {"text/plain", "#!/bin/sh\nrm -rf ~\n", attachment("readme.txt")};  // a script inside
    site.pages["/notes.txt"] = {"text/plain", "plain notes\n", attachment("notes.txt")};

    for (const char *path : {"/install.sh", "/start.desktop", "/readme.txt", "/notes.txt"}) {
        w.clickLink(QUrl(site.address(path)));
        const QString saved = folder + path;
        ASSERT_TRUE(testsupport::waitInEventLoop([&] { return QFileInfo::exists(saved) && !testsupport::readFile(saved).isEmpty(); }, 20000))
            << path;
        EXPECT_EQ(QFileInfo(saved).permissions() &
                      (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther),
                  QFile::Permissions()) << path;
    }
    // Each item offers its folder; only the notes offer to open.
    const auto buttons = [&](const QString &caption) {
        int count = 0;
        for (QPushButton *button : w.controls->downloadBar()->findChildren<QPushButton *>())
            count += button->text() == caption;
        return count;
    };
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return buttons("Show in folder") == 4; }));
    EXPECT_EQ(buttons("Open"), 1);

    // A download stated larger than the download folder's file system holds:
    // refused before a byte is written, and the bar says so.
    site.pages["/huge.iso"] = {"application/octet-stream", "a few bytes",
                               attachment("huge.iso") + "Content-Length: 1000000000000000\r\n"};
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    w.clickLink(QUrl(site.address("/huge.iso")));
    EXPECT_TRUE(testsupport::waitInEventLoop([&] {
        for (QLabel *label : w.controls->downloadBar()->findChildren<QLabel *>()) {
            if (label->text() == "huge.iso: not saved, it does not fit in the download folder")
                return true;
        }
        return false;
    }, 20000));
    // The engine may have begun its partial file before the size was known;
    // it goes with the refused download.
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden) == before; }, 10000))
        << QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    for (QPushButton *button : w.controls->downloadBar()->findChildren<QPushButton *>()) {
        if (button->text() == "Open") {
            EXPECT_EQ(button->accessibleName(), QStringLiteral("Open notes.txt"));
        }
    }
}

// Every site view's page comes back by itself, in whatever window it is:
// its SitePage makes the retry, in the profile's one wait for the site.
TEST_F(BrowsingControlsTest, AnUnreachablePageGivesWayToTheProgramsOwnPageWhichStaysUntilTheSiteAnswers)
{
    // Nothing listens on the port until the site comes; the port is the
    // test's all the while.
    testsupport::ReservedPort reserved;
    const quint16 port = reserved.port();
    ASSERT_NE(port, 0);
    LoopbackSite later;
    later.close();
    later.pages["/page"] = {"text/html", html("Back", ""), {}};
    later.pages["/other"] = {"text/html", html("Other", ""), {}};
    const QUrl unreachable(QStringLiteral("http://127.0.0.1:%1/page").arg(port));

    web::SiteProfile siteProfile(
        web::SiteOrigins::fromAddresses(site.address("") + QStringLiteral(" http://127.0.0.1:%1").arg(port)), QString(), recordedDesktop);
    web::SiteView first(siteProfile, nullptr), second(siteProfile, nullptr);
    web::SiteView *view = &first, *other = &second;
    auto *autoReload = view->page()->findChild<web::UnreachableSiteRetry *>();
    auto *otherReload = other->page()->findChild<web::UnreachableSiteRetry *>();
    ASSERT_NE(autoReload, nullptr);
    ASSERT_NE(otherReload, nullptr);
    web::SiteAnswerWait &wait = siteProfile.answerWait();

    view->load(unreachable);
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return autoReload->isWaiting() && web::isOwnPage(view->url()); }, 20000))
        << view->url().toString().toStdString();
    // A second view of the same site waits with the first.
    other->load(QUrl(QStringLiteral("http://127.0.0.1:%1/other").arg(port)));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return otherReload->isWaiting() && web::isOwnPage(other->url()); }, 20000));
    EXPECT_EQ(web::addressBehind(view->url()), unreachable);
    EXPECT_EQ(autoReload->pendingPauseMs(), 2000);
    QString text;
    ASSERT_TRUE(testsupport::waitInEventLoop([&] {
        view->page()->toPlainText([&](const QString &shown) { text = shown; });
        return text.contains("The member site cannot be reached.");
    }, 10000)) << text.toStdString();
    EXPECT_TRUE(text.contains("Try again now"));

    // The site is asked out of sight: while it does not answer, the own page
    // stands, neither loaded nor drawn again, and the pauses grow.
    QSignalSpy started(view->page(), &QWebEnginePage::loadStarted);
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return autoReload->pendingPauseMs() == 4000; }, 10000));
    wait.networkBack();
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return autoReload->pendingPauseMs() == 8000; }, 5000));
    EXPECT_TRUE(autoReload->isWaiting());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(web::isOwnPage(view->url()));

    // The site is back; the network's return asks at once, and the page
    // comes only now that the site answered.
    // Both views' pages come after one question of the site.
    ASSERT_TRUE(later.setSocketDescriptor(reserved.listen()));
    wait.networkBack();
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return view->title() == "Back" && other->title() == "Other"; }, 10000))
        << view->title().toStdString() << " " << other->title().toStdString();
    EXPECT_EQ(started.size(), 1);
    EXPECT_FALSE(autoReload->isWaiting());
    EXPECT_FALSE(otherReload->isWaiting());
    EXPECT_EQ(later.requested.count("/page") + later.requested.count("/other"), 3);  // the question, then the pages

    // A page that loads, and a 404 of the site, are left as the site sent them.
    view->load(QUrl(site.address("/")));
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return view->title() == "First" && !autoReload->isWaiting(); }, 20000));
    view->load(QUrl(site.address("/nowhere")));
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return site.requested.contains("/nowhere"); }, 20000));
    EXPECT_FALSE(testsupport::waitInEventLoop([&] { return autoReload->isWaiting() || web::isOwnPage(view->url()); }, 1500));
}

} // namespace
