// The site's notifications on the desktop and the launcher's count, on a
// session bus of the test's own with a stand-in notification service.
#include "LoopbackSite.h"
#include "ProgramFixture.h"
#include "StandInBus.h"
#include "RecordedHandOff.h"
#include "TestSupport.h"
#include "app/Program.h"
#include "web/page/SiteNotifications.h"
#include "web/page/SiteProfile.h"
#include "web/page/SiteView.h"
#include "windows/HowToDialog.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The desktop the test's pages and windows hand addresses to: it records them.
testsupport::RecordedHandOff recordedDesktop;

// The process's session bus is the test's own from the start.
class OwnBus : public ::testing::Environment {
public:
    void SetUp() override { bus = std::make_unique<testsupport::StandInBus>(); }
    void TearDown() override { bus.reset(); }
    static inline std::unique_ptr<testsupport::StandInBus> bus;
};
const auto *const ownBus = ::testing::AddGlobalTestEnvironment(new OwnBus);

const char *const kNotifyingPage = R"(<html><head><title>Notes</title><script>
    window.events = [];
    window.made = {};
    Notification.requestPermission().then(answer => events.push('permission ' + answer));
    function notify(title, body, tag) {
      const n = new Notification(title, {body, tag});
      n.onshow = () => events.push('show ' + title);
      n.onclick = () => events.push('click ' + title);
      n.onclose = () => events.push('close ' + title);
      n.onerror = () => events.push('error ' + title);
      made[title] = n;
      events.push('tag ' + title + ' [' + n.tag + ']');
    }
    </script></head><body>notes</body></html>)";

// Two views of one profile, the second hidden: it sends the notifications.
struct TwoViews {
    testsupport::LoopbackSite site;
    std::unique_ptr<web::SiteProfile> profile;
    std::unique_ptr<web::SiteView> shown, sender;

    TwoViews()
    {
        QGuiApplication::setDesktopFileName(QStringLiteral("org.zentravo.zentravo"));
        site.pages["/"] = {"text/html", "<html><body>home</body></html>", {}};
        site.pages["/notes"] = {"text/html", kNotifyingPage, {}};
        profile = std::make_unique<web::SiteProfile>(web::SiteOrigins::fromAddresses(site.address("")), QString(), recordedDesktop);
        shown = std::make_unique<web::SiteView>(*profile, nullptr);
        sender = std::make_unique<web::SiteView>(*profile, nullptr);
        shown->resize(400, 300);
        shown->show();
        shown->load(QUrl(site.address("/")));
        sender->load(QUrl(site.address("/notes")));
    }
    ~TwoViews()
    {
        sender.reset();
        shown.reset();
    }

    QStringList events()
    {
        auto result = std::make_shared<QStringList>();
        bool done = false;
        sender->page()->runJavaScript(QStringLiteral("window.events || []"), [result, &done](const QVariant &v) {
            *result = v.toStringList();
            done = true;
        });
        testsupport::waitInEventLoop([&] { return done; }, 10000);
        return *result;
    }
    bool waitForEvent(const QString &event)
    {
        return testsupport::waitInEventLoop([&] { return events().contains(event); }, 20000);
    }
    void run(const QString &script) { sender->page()->runJavaScript(script); }
};

TEST(SiteNotifications, GoToTheDesktopAndComeBackToThePageThatSentThem)
{
    ASSERT_TRUE(OwnBus::bus->isUp());
    testsupport::StandInNotificationService service(OwnBus::bus->otherClient());
    TwoViews views;
    ASSERT_TRUE(views.waitForEvent(QStringLiteral("permission granted"))) << views.events().join('\n').toStdString();
    QSignalSpy clicked(&views.profile->notifications(), &web::SiteNotifications::clicked);

    // Shown with the program's name, icon and desktop entry; the site's
    // text is escaped for a service that reads markup. The page keeps its
    // own tag.
    views.run(QStringLiteral("notify('Your sponsor wrote to you', '<b>Hi</b> & welcome', '')"));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return service.shown.size() == 1; }, 20000));
    const auto first = service.shown.at(0);
    EXPECT_EQ(first.applicationName, QCoreApplication::applicationName());
    EXPECT_EQ(first.icon, "zentravo");
    EXPECT_EQ(first.summary, "Your sponsor wrote to you");
    EXPECT_EQ(first.body, "&lt;b&gt;Hi&lt;/b&gt; &amp; welcome");
    EXPECT_TRUE(first.actions.contains("default"));
    EXPECT_EQ(first.hints.value("desktop-entry").toString(), "org.zentravo.zentravo");
    EXPECT_TRUE(views.waitForEvent(QStringLiteral("show Your sponsor wrote to you")));
    EXPECT_TRUE(views.events().contains(QStringLiteral("tag Your sponsor wrote to you []")));

    // The user's click: the page hears it, and the window learns whose it was.
    service.click(first.id);
    EXPECT_TRUE(views.waitForEvent(QStringLiteral("click Your sponsor wrote to you")));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QWebEnginePage *>(), views.sender->page());

    // The page closes one: it leaves the desktop.
    views.run(QStringLiteral("notify('Second', 'b', 'news'); made['Second'].onshow = () => made['Second'].close();"));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return service.shown.size() == 2; }, 20000));
    EXPECT_TRUE(views.events().contains(QStringLiteral("tag Second [news]")));
    EXPECT_TRUE(testsupport::waitInEventLoop(
        [&] { return service.closedByClient.contains(service.shown.at(1).id); }, 20000));

    // The desktop closes one: the page hears it.
    views.run(QStringLiteral("notify('Third', 'c', '')"));
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return service.shown.size() == 3; }, 20000));
    service.dismiss(service.shown.at(2).id);
    EXPECT_TRUE(views.waitForEvent(QStringLiteral("close Third")));
    EXPECT_EQ(clicked.size(), 1);
}

// No notification service on the bus: the page still gets its answer and
// the program does not wait.
TEST(SiteNotifications, WithoutAServiceThePageIsAnsweredAllTheSame)
{
    TwoViews views;
    ASSERT_TRUE(views.waitForEvent(QStringLiteral("permission granted")));
    views.run(QStringLiteral("notify('Alone', 'nobody listens', '')"));
    EXPECT_TRUE(views.waitForEvent(QStringLiteral("show Alone"))) << views.events().join('\n').toStdString();
}

// A click on a notification brings the window to the front on the tab of
// the page that sent it, or shows the how-to dialog for its page.
TEST(SiteNotifications, AClickShowsTheTabOrDialogOfThePage)
{
    testsupport::ProgramFixture program;
    windows::MainWindow &window = program.mainWindow();
    web::SiteNotifications &notifications = program.program().siteProfile()->notifications();
    window.show();
    auto *tabs = testsupport::part<QTabWidget>(&window, "siteTabs");
    auto *join = testsupport::part<web::SiteView>(&window, "joinView");
    emit notifications.clicked(join->page());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->toolTip(), "Join");
    EXPECT_TRUE(testsupport::waitInEventLoop([&] { return QApplication::activeWindow() == &window; }));

    emit notifications.clicked(window.howToDialog()->howToView()->page());
    EXPECT_TRUE(window.howToDialog()->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 1);
    window.hideWithDialogs();
}

// While another window is the active one, the launcher counts the site's
// notifications; the user's return clears the count.
TEST(LauncherCount, CountsNotificationsWhileAwayAndClearsOnReturn)
{
    testsupport::LauncherEntryWatch watch(OwnBus::bus->otherClient());
    testsupport::ProgramFixture program;
    windows::MainWindow &window = program.mainWindow();
    web::SiteNotifications &notifications = program.program().siteProfile()->notifications();
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return QApplication::activeWindow() == &elsewhere; }));

    emit notifications.shown(nullptr);
    emit notifications.shown(nullptr);
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return watch.updates.size() == 2; }, 10000));
    EXPECT_EQ(window.unreadNotifications(), 2);
    const auto &second = watch.updates.at(1);
    EXPECT_EQ(second.application, "application://org.zentravo.zentravo.desktop");
    EXPECT_EQ(second.properties.value("count").toLongLong(), 2);
    EXPECT_TRUE(second.properties.value("count-visible").toBool());

    window.show();
    window.activateWindow();
    ASSERT_TRUE(testsupport::waitInEventLoop([&] { return watch.updates.size() == 3; }, 10000));
    EXPECT_EQ(watch.updates.at(2).properties.value("count").toLongLong(), 0);
    EXPECT_FALSE(watch.updates.at(2).properties.value("count-visible").toBool());
    // Seen while the window is active: no count.
    emit notifications.shown(nullptr);
    EXPECT_EQ(window.unreadNotifications(), 0);
    window.hide();
}

} // namespace
