// The main window's first showing, in the real web engine against a site on
// loopback: the window waits until its HOME page begins to arrive, so that
// the page requests asked for leave before the window is drawn; a site
// that keeps the page back still gets the window after the longest wait.
// The program asks for HOME alone at first and the other four pages once
// HOME has been drawn.
// The engine draws the HOME page once, at the size it keeps: the page is
// held back from the engine until the window is exposed at its maximized
// size. Pages nobody sees are hidden from the engine.
#include "LoopbackSite.h"
#include "RecordedHandOff.h"
#include "TestSupport.h"
#include "app/StartPageOrder.h"
#include "app/StartSequence.h"
#include "core/DistributorContent.h"
#include "web/page/SiteProfile.h"
#include "web/page/SiteView.h"
#include "windows/HowToDialog.h"
#include "windows/MainWindow.h"
#include "dialogs/PageAddresses.h"
#include "windows/SiteTabs.h"

#include <QTest>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The desktop the test's pages and windows hand addresses to: it records them.
testsupport::RecordedHandOff recordedDesktop;

using namespace std::chrono_literals;

class StartWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.isListening());
        site.pages["/"] = {"text/html", "<html><body>home</body></html>", {}};
        const QString base = site.address("");
        addresses.siteBase = base;
        const auto origins = web::SiteOrigins::fromAddresses(base);
        // Kept to the end of the process, which ends before the engine's
        // teardown: Qt WebEngine 6.4 at times crashes deleting a profile
        // whose pages have loaded and drawn (test_main.cpp).
        profile = new web::SiteProfile(origins, QString(), recordedDesktop, {}, QCoreApplication::instance());
        const dialogs::PageAddresses pages = dialogs::composePageAddresses(base, content().emailText);
        for (const QString &address : {pages.home, pages.join, pages.login, pages.contact,
                                       dialogs::howToPageAddress(base)})
        {
            // What the request line carries: the path ("/" for none) and query.
            const QUrl url(address);
            const QString path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
            startPages << (url.hasQuery() ? path + '?' + url.query(QUrl::FullyDecoded) : path);
        }
    }

    bool allStartPagesRequested() const
    {
        return std::ranges::all_of(startPages, [this](const QString &page) {
            return std::ranges::any_of(site.requested,
                                       [&](const QByteArray &path) { return QUrl::fromPercentEncoding(path) == page; });
        });
    }

    testsupport::LoopbackSite site;
    // The distributor's content as a start with no resources leaves it, but
    // for the referral the join page carries.
    static core::DistributorContent content()
    {
        core::DistributorContent c;
        c.emailText = QStringLiteral("anna@example.test");
        return c;
    }
    const core::DistributorContent distributorContent = content();
    windows::MainWindow::Addresses addresses;
    web::SiteProfile *profile = nullptr;
    QStringList startPages;
};

web::SiteView *view(windows::MainWindow &window, const char *name)
{
    return window.findChild<web::SiteView *>(QLatin1String(name));
}

web::SiteView *howToView(windows::MainWindow &window)
{
    return window.howToDialog()->findChild<web::SiteView *>(QStringLiteral("howToView"));
}

TEST_F(StartWindowTest, ShowsOnceTheHomePageArrivesAfterTheFiveRequestsLeft)
{
    site.held.insert("/");
    windows::MainWindow window(distributorContent, addresses, *profile);
    QSignalSpy loaded(&window, &windows::MainWindow::startPagesLoaded);
    app::showWhenHomePageArrives(window, 10min);

    std::vector<std::unique_ptr<QSignalSpy>> otherPagesLoaded;
    for (web::SiteView *other : {view(window, "joinView"), view(window, "loginView"), view(window, "contactView"),
                                 howToView(window)})
        otherPagesLoaded.push_back(std::make_unique<QSignalSpy>(other, &QWebEngineView::loadFinished));

    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return allStartPagesRequested(); }, 30000))
        << site.requested.join(" ").constData() << " / " << startPages.join(" ").toStdString();
    // The other four pages load to the end; the window still waits for
    // HOME, and so does the end of the start.
    ASSERT_TRUE(testsupport::waitInEventLoop(
        [&] { return std::ranges::all_of(otherPagesLoaded, [](const auto &spy) { return !spy->isEmpty(); }); },
        30000));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(loaded.isEmpty());

    // Each time the engine is told the HOME page is shown or hidden: the
    // view's size then, and whether the window was exposed.
    struct Change {
        bool visible, exposed;
        QSize size;
    };
    std::vector<Change> homeChanges;
    QWebEngineView *home = view(window, "homeView");
    // Declared after the list it fills, so that the connection ends before
    // the list does: the page is hidden again as the window goes.
    QObject listening;
    QObject::connect(home->page(), &QWebEnginePage::visibleChanged, &listening, [&](bool visible) {
        homeChanges.push_back({visible, window.windowHandle() && window.windowHandle()->isExposed(), home->size()});
    });
    site.release("/");
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return window.isVisible(); }, 30000));
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return loaded.count() == 1; }, 30000));

    // The page is shown to the engine for good once the window is exposed,
    // at the size the maximized window gives it.
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return home->page()->isVisible() && window.windowHandle()->isExposed(); }, 30000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(homeChanges.empty());
    EXPECT_TRUE(homeChanges.back().visible);
    EXPECT_TRUE(homeChanges.back().exposed);
    EXPECT_EQ(homeChanges.back().size, home->size());
    EXPECT_GT(home->height(), 544 - 47);
}

// What the page's own scripts are told of its visibility, or "no answer".
QString visibilityState(QWebEngineView *view)
{
    auto state = std::make_shared<QString>();
    view->page()->runJavaScript(QStringLiteral("document.visibilityState"),
                                [state](const QVariant &value) { *state = value.toString(); });
    testsupport::waitInEventLoop([&] { return !state->isEmpty(); }, 10000);  // no answer is itself an answer
    return state->isEmpty() ? QStringLiteral("no answer") : *state;
}

// Whether each view's page comes to tell its scripts it is visible, exactly
// for the views given, and hidden for the others.
bool onlyVisible(const std::vector<web::SiteView *> &views, const std::vector<web::SiteView *> &visible)
{
    return testsupport::waitInEventLoop(
        [&] {
            return std::ranges::all_of(views, [&](web::SiteView *view) {
                const bool shown = std::ranges::find(visible, view) != visible.end();
                return view->page()->isVisible() == shown &&
                       visibilityState(view) == (shown ? "visible" : "hidden");
            });
        },
        30000);
}

TEST_F(StartWindowTest, OnlyThePagesOnTheScreenAreVisibleToTheEngine)
{
    site.held.insert("/");
    windows::MainWindow window(distributorContent, addresses, *profile);
    QSignalSpy loaded(&window, &windows::MainWindow::startPagesLoaded);
    app::showWhenHomePageArrives(window, 10min);
    web::SiteView *howTo = howToView(window);
    web::SiteView *home = view(window, "homeView"), *join = view(window, "joinView"),
                  *login = view(window, "loginView"), *contact = view(window, "contactView");
    const std::vector<web::SiteView *> views{home, join, login, contact, howTo};

    // While the window waits for HOME, the other pages load, hidden: the
    // engine neither lays them out nor draws them beside HOME.
    std::vector<std::unique_ptr<QSignalSpy>> otherPagesLoaded;
    for (web::SiteView *other : {join, login, contact, howTo})
        otherPagesLoaded.push_back(std::make_unique<QSignalSpy>(other, &QWebEngineView::loadFinished));
    ASSERT_TRUE(testsupport::waitInEventLoop(
        [&] { return std::ranges::all_of(otherPagesLoaded, [](const auto &spy) { return !spy->isEmpty(); }); },
        30000));
    EXPECT_TRUE(onlyVisible({join, login, contact, howTo}, {}));

    site.release("/");
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return loaded.count() == 1; }, 30000));
    // The tabs not selected and the hidden dialog's page stay loaded, hidden.
    EXPECT_TRUE(onlyVisible(views, {home}));
    auto *siteTabs = window.findChild<windows::SiteTabs *>(QStringLiteral("siteTabs"));
    siteTabs->setCurrentIndex(2);
    EXPECT_TRUE(onlyVisible(views, {login}));
    window.showHowToDialog();
    EXPECT_TRUE(onlyVisible(views, {login, howTo}));
    window.howToDialog()->close();
    siteTabs->setCurrentIndex(0);
    EXPECT_TRUE(onlyVisible(views, {home}));
}

TEST_F(StartWindowTest, TheOtherPagesAreRequestedOnceHomeHasBeenDrawn)
{
    // Kept to the end of the process with the profile that loads through it.
    auto *order = new app::StartPageOrder(QCoreApplication::instance());
    auto *ordered = new web::SiteProfile(web::SiteOrigins::fromAddresses(addresses.siteBase), QString(),
                                         recordedDesktop, order->loader(), QCoreApplication::instance());
    site.held.insert("/");
    windows::MainWindow window(distributorContent, addresses, *ordered);
    QSignalSpy drawn(&window, &windows::MainWindow::homePageDrawn);
    QObject::connect(&window, &windows::MainWindow::homePageDrawn, order, &app::StartPageOrder::release);
    app::showWhenHomePageArrives(window, 10min);

    // HOME is asked for and kept back: the engine has been given no other page.
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return site.requested.contains("/"); }, 30000));
    for (web::SiteView *other : {view(window, "joinView"), view(window, "loginView"), view(window, "contactView"),
                                 howToView(window)})
        EXPECT_TRUE(other->url().isEmpty()) << other->objectName().toStdString();
    EXPECT_FALSE(order->released());

    // Drawn in the exposed window, HOME lets the others go, each once.
    site.release("/");
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return allStartPagesRequested(); }, 30000))
        << site.requested.join(" ").constData();
    EXPECT_EQ(drawn.count(), 1);
    for (const QString &page : startPages)
        EXPECT_EQ(std::ranges::count_if(site.requested,
                                        [&](const QByteArray &path) { return QUrl::fromPercentEncoding(path) == page; }),
                  1)
            << page.toStdString();
}

TEST_F(StartWindowTest, ShowsAfterTheLongestWaitWhenTheHomePageDoesNotCome)
{
    site.held.insert("/");
    windows::MainWindow window(distributorContent, addresses, *profile);
    QSignalSpy loaded(&window, &windows::MainWindow::startPagesLoaded);
    app::showWhenHomePageArrives(window, 300ms);

    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return window.isVisible(); }, 30000));
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return allStartPagesRequested(); }, 30000));
    EXPECT_TRUE(loaded.isEmpty());
}

} // namespace
