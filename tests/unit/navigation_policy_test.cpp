#include "web/page/SiteProfile.h"
#include "web/policy/ActivatedLink.h"
#include "web/policy/NavigationPolicy.h"
#include "web/policy/OwnPageAddresses.h"
#include "web/policy/PermissionRefusal.h"
#include "web/policy/SiteOrigins.h"
#include "web/policy/TopPageGuard.h"

#include <gtest/gtest.h>

namespace {

using web::decideNavigation;
using web::NavigationFrame;
using web::SiteOrigins;
using Verdict = web::NavigationDecision::Verdict;
using Type = QWebEnginePage::NavigationType;

TEST(SiteOrigins, MatchSchemeHostAndPort)
{
    const SiteOrigins origins = SiteOrigins::fromAddresses(
        QStringLiteral("https://members.zentravo.example  http://127.0.0.1:47653\thttps://pay.example.org:8443 "
                       "ftp://files.example.org not-an-address"));
    struct Case {
        const char *url;
        bool inSite;
    };
    const Case cases[] = {
        {"https://members.zentravo.example/login/login.php", true},
        {"https://MEMBERS.Zentravo.example:443/", true},  // host case, the default port written out
        {"http://members.zentravo.example/", false},      // another scheme
        {"https://members.zentravo.example:8443/", false},
        {"https://evil.members.zentravo.example/", false},
        {"https://members.zentravo.example.evil.test/", false},
        {"https://members.zentravo.example@evil.test/", false},
        {"http://127.0.0.1:47653/member/member.php?ref=a", true},
        {"http://127.0.0.1:47654/", false},
        {"http://127.0.0.1/", false},
        {"http://localhost:47653/", false},
        {"https://127.0.0.1:47653/", false},
        {"https://pay.example.org:8443/checkout", true},
        {"https://pay.example.org/", false},
        {"ftp://files.example.org/", false},  // only http and https origins count
        {"", false},
        {"about:blank", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(origins.contains(QUrl(QString::fromUtf8(c.url))), c.inSite) << c.url;
    EXPECT_TRUE(SiteOrigins::fromAddresses(QStringLiteral(" ")).isEmpty());
}

// One origin function for every part that groups or keys by origin: the
// default port is filled in, and only http and https with a host are a
// web site's.
TEST(Origin, FillsInTheDefaultPortAndTellsWebOriginsFromOthers)
{
    const struct {
        const char *a;
        const char *b;
        bool same;
    } pairs[] = {
        {"https://members.test.example", "https://Members.Test.Example:443/login?x#y", true},
        {"http://127.0.0.1/", "http://127.0.0.1:80/page", true},
        {"https://members.test.example/", "http://members.test.example/", false},
        {"https://members.test.example/", "https://members.test.example:8443/", false},
        {"https://members.test.example/", "https://other.test.example/", false},
    };
    for (const auto &p : pairs)
        EXPECT_EQ(web::originOf(QUrl(p.a)) == web::originOf(QUrl(p.b)), p.same) << p.a << " " << p.b;
    EXPECT_EQ(web::originOf(QUrl("https://Members.Test.Example/login")).toString(), "https://members.test.example:443");
    EXPECT_EQ(web::originOf(QUrl("http://127.0.0.1:47653/")).toString(), "http://127.0.0.1:47653");
    EXPECT_TRUE(web::originOf(QUrl("http://127.0.0.1:47653/")).isWeb());
    for (const char *other : {"about:blank", "data:text/html,x", "file:///tmp/page.html", "ftp://files.example.org/", ""})
        EXPECT_FALSE(web::originOf(QUrl(other)).isWeb()) << other;
    EXPECT_FALSE(web::originOf(web::unreachablePage(QUrl("https://members.test.example/"))).isWeb());
}

TEST(NavigationPolicy, DecidesByOriginSchemeFrameAndTheLinkTheUserPointedAt)
{
    const SiteOrigins site = SiteOrigins::fromAddresses(QStringLiteral("http://127.0.0.1:47653 https://pay.example.org"));
    constexpr auto Main = NavigationFrame::Main;
    constexpr auto Sub = NavigationFrame::Sub;
    constexpr auto Window = NavigationFrame::NewWindow;
    constexpr Type Link = QWebEnginePage::NavigationTypeLinkClicked;
    constexpr Type Other = QWebEnginePage::NavigationTypeOther;
    constexpr Type Typed = QWebEnginePage::NavigationTypeTyped;
    constexpr Type Redirect = QWebEnginePage::NavigationTypeRedirect;
    constexpr Type Form = QWebEnginePage::NavigationTypeFormSubmitted;
    constexpr Type Back = QWebEnginePage::NavigationTypeBackForward;
    constexpr Type Reload = QWebEnginePage::NavigationTypeReload;
    struct Case {
        const char *url;
        Type type;
        NavigationFrame frame;
        bool pointed;  // the address of the link the user activated, or a redirect of its navigation
        Verdict verdict;
        const char *handedOff;  // for HandOff
        bool spendsLink;
    };
    const Case cases[] = {
        // The site's own pages load, whoever asks; the user's link to one
        // is spent on it, a script's navigation or a form spends nothing.
        {"http://127.0.0.1:47653/login/login.php", Typed, Main, false, Verdict::Accept, "", false},
        {"http://127.0.0.1:47653/login/login.php", Other, Main, false, Verdict::Accept, "", false},
        {"http://127.0.0.1:47653/login/login.php", Link, Main, true, Verdict::Accept, "", true},
        {"http://127.0.0.1:47653/login/login.php", Form, Main, false, Verdict::Accept, "", false},
        {"http://127.0.0.1:47653/", Reload, Main, true, Verdict::Accept, "", false},
        {"http://127.0.0.1:47653/", Typed, Main, true, Verdict::Accept, "", false},
        {"https://pay.example.org/checkout", Redirect, Main, false, Verdict::Accept, "", false},
        // Another origin (port, scheme, host): once to the desktop when it
        // is the link the user activated, refused otherwise (a script after
        // a click elsewhere, a meta refresh, a redirect).
        {"http://127.0.0.1:47654/fake-login", Link, Main, true, Verdict::HandOff, "http://127.0.0.1:47654/fake-login", true},
        {"https://www.example.org/a b?q=1", Other, Main, true, Verdict::HandOff, "https://www.example.org/a%20b?q=1", true},
        {"http://127.0.0.1:47654/fake-login", Other, Main, false, Verdict::Refuse, "", false},
        {"http://127.0.0.1:47654/fake-login", Link, Main, false, Verdict::Refuse, "", false},
        {"http://127.0.0.1:47654/fake-login", Redirect, Main, false, Verdict::Refuse, "", false},
        // The server's redirect of the navigation the user's link started
        // to another host is followed out of sight: a file there is the
        // user's download, a page goes to the desktop.
        {"http://127.0.0.1:47654/fake-login", Redirect, Main, true, Verdict::Follow, "", true},
        {"https://cdn.example.net/guide.pdf", Redirect, Main, true, Verdict::Follow, "", true},
        {"data:text/html,x", Redirect, Main, true, Verdict::Refuse, "", false},
        {"vnd.custom-app:run", Redirect, Main, true, Verdict::Refuse, "", false},
        {"https://127.0.0.1:47653/", Other, Main, false, Verdict::Refuse, "", false},
        {"http://pay.example.org/", Other, Main, false, Verdict::Refuse, "", false},
        {"https://www.example.org/", Back, Main, true, Verdict::Refuse, "", false},
        {"https://www.example.org/", Typed, Main, true, Verdict::Refuse, "", false},
        // A form of another origin is refused, in the view or a new window.
        {"https://www.example.org/post", Form, Main, false, Verdict::Refuse, "", false},
        {"https://www.example.org/post", Form, Main, true, Verdict::Refuse, "", false},
        {"https://www.example.org/post", Form, Window, true, Verdict::Refuse, "", false},
        // A new window: the desktop for the user's link, the site's own
        // pages too; nothing else.
        {"https://www.example.org/", Link, Window, true, Verdict::HandOff, "https://www.example.org/", true},
        {"http://127.0.0.1:47653/howto/howto.php", Other, Window, true, Verdict::HandOff,
         "http://127.0.0.1:47653/howto/howto.php", true},
        {"https://www.example.org/", Other, Window, false, Verdict::Refuse, "", false},
        {"http://127.0.0.1:47653/howto/howto.php", Other, Window, false, Verdict::Refuse, "", false},
        {"about:blank", Other, Window, true, Verdict::Refuse, "", false},
        // Mail: the user's link only, with the headers filtered.
        {"mailto:a@zentravo.test?subject=Hi&attach=/etc/passwd", Link, Main, true, Verdict::HandOff,
         "mailto:a@zentravo.test?subject=Hi", true},
        {"mailto:a@zentravo.test", Link, Window, true, Verdict::HandOff, "mailto:a@zentravo.test", true},
        {"mailto:a@zentravo.test", Other, Main, false, Verdict::Refuse, "", false},
        {"mailto:a@zentravo.test", Link, Sub, true, Verdict::Refuse, "", false},
        // Every other scheme is refused, pointed at or not, in any frame;
        // the top page never leaves the site's origins.
        {"smb://host/share/file", Link, Main, true, Verdict::Refuse, "", false},
        {"sftp://host/file", Link, Window, true, Verdict::Refuse, "", false},
        {"file:///etc/passwd", Link, Main, true, Verdict::Refuse, "", false},
        {"javascript:alert(1)", Link, Main, true, Verdict::Refuse, "", false},
        {"data:text/html,<form>password</form>", Other, Main, true, Verdict::Refuse, "", false},
        {"vnd.custom-app:run", Link, Main, true, Verdict::Refuse, "", false},
        {"http:no-host", Link, Main, true, Verdict::Refuse, "", false},
        {"about:blank", Other, Main, false, Verdict::Refuse, "", false},
        {"about:srcdoc", Link, Main, true, Verdict::Refuse, "", false},
        {"smb://host/share/file", Link, Sub, true, Verdict::Refuse, "", false},
        {"tel:+100", Other, Sub, false, Verdict::Refuse, "", false},
        {"data:text/html,x", Other, Sub, false, Verdict::Refuse, "", false},
        // Frames of any web origin inside a site page load; nothing is
        // handed off from a frame, and frames spend no link.
        {"https://video.example.net/embed/1", Other, Sub, false, Verdict::Accept, "", false},
        {"https://pay.other.example/widget", Link, Sub, true, Verdict::Accept, "", false},
        {"https://pay.other.example/pay", Form, Sub, false, Verdict::Accept, "", false},
        {"about:blank", Other, Sub, false, Verdict::Accept, "", false},
        {"about:srcdoc", Other, Sub, false, Verdict::Accept, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.url << " type " << int(c.type) << " frame " << int(c.frame)
                                        << " pointed " << c.pointed);
        const auto decision = decideNavigation({QUrl(QString::fromUtf8(c.url)), c.type, c.frame, c.pointed}, site);
        EXPECT_EQ(decision.verdict, c.verdict);
        EXPECT_EQ(decision.handOffAddress.toStdString(), c.handedOff);
        EXPECT_EQ(decision.consumesUserAction, c.spendsLink);
    }
}

// One action, one link: a report of an activated link is taken when the
// user's latest action is of its kind and unspent, however late the
// renderer tells of it; nothing else backs it.
TEST(ActivatedLink, TakesOneReportPerActionOfItsKind)
{
    using web::ActivatedLink;
    using web::UserAction;
    const QUrl link(QStringLiteral("https://www.example.org/page?a=1#part"));
    const QUrl other(QStringLiteral("https://www.example.org/other"));
    const std::chrono::milliseconds t{1'000'000};
    enum class Before { Nothing, Action, ActionThenCommit, ActionThenReport, TwoActions };
    struct Case {
        const char *what;
        Before before;
        UserAction acted;
        UserAction reported;
        std::chrono::milliseconds after;
        bool taken;
    };
    const Case cases[] = {
        {"a report at once", Before::Action, UserAction::Pointer, UserAction::Pointer, std::chrono::milliseconds(0), true},
        {"a report 10 ms on", Before::Action, UserAction::Enter, UserAction::Enter, std::chrono::milliseconds(10), true},
        {"a report 30 s on", Before::Action, UserAction::Pointer, UserAction::Pointer, std::chrono::milliseconds(30000), true},
        {"an access key's report 30 s on", Before::Action, UserAction::AccessKey, UserAction::AccessKey, std::chrono::milliseconds(30000), true},
        {"a second report for the same action", Before::ActionThenReport, UserAction::Pointer, UserAction::Pointer, std::chrono::milliseconds(10),
         false},
        {"a report with no action", Before::Nothing, UserAction::Pointer, UserAction::Pointer, std::chrono::milliseconds(0), false},
        {"a report after a committed navigation", Before::ActionThenCommit, UserAction::Pointer, UserAction::Pointer,
         std::chrono::milliseconds(10), true},
        {"a report of Enter after a click", Before::Action, UserAction::Pointer, UserAction::Enter, std::chrono::milliseconds(10), false},
        {"a report of a click after Enter", Before::Action, UserAction::Enter, UserAction::Pointer, std::chrono::milliseconds(10), false},
        {"a report of an access key after Enter", Before::Action, UserAction::Enter, UserAction::AccessKey, std::chrono::milliseconds(10), false},
        {"a report of the latest of two actions", Before::TwoActions, UserAction::Pointer, UserAction::Pointer, std::chrono::milliseconds(10),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ActivatedLink activated;
        if (c.before != Before::Nothing)
            activated.userActed(c.acted);
        switch (c.before) {
        case Before::ActionThenCommit:
            activated.navigationCommitted();
            break;
        case Before::ActionThenReport:
            ASSERT_TRUE(activated.report(other, c.reported, t));
            break;
        case Before::TwoActions:
            activated.userActed(c.acted);
            break;
        case Before::Nothing:
        case Before::Action:
            break;
        }
        EXPECT_EQ(activated.report(link, c.reported, t + c.after), c.taken);
        EXPECT_EQ(activated.pointsAt(link), c.taken);
        EXPECT_FALSE(activated.report(link, c.reported, t + c.after + std::chrono::milliseconds(1)));  // once per action
    }

    // A pending link waits for its navigation however long it takes, and
    // ends at the user's next action or the next document.
    ActivatedLink pending;
    pending.userActed(UserAction::Pointer);
    pending.report(link, UserAction::Pointer, t);
    pending.navigationCommitted();
    EXPECT_FALSE(pending.pointsAt(link));
    EXPECT_TRUE(pending.takeForWindow().isEmpty());
    ActivatedLink overtaken;
    overtaken.userActed(UserAction::Enter);
    overtaken.report(link, UserAction::Enter, t);
    overtaken.userActed(UserAction::Pointer);
    EXPECT_FALSE(overtaken.pointsAt(link));
    EXPECT_FALSE(overtaken.takeForDownload(link, t + std::chrono::milliseconds(10)));

    // A navigation of the page's, and one of a frame's, counts as the
    // user's once per action, while the action's document stands.
    ActivatedLink navigation;
    EXPECT_FALSE(navigation.takeActionForNavigation());
    EXPECT_FALSE(navigation.takeActionForFrameNavigation());
    navigation.userActed(UserAction::Pointer);
    EXPECT_TRUE(navigation.report(link, UserAction::Pointer, t));  // a link and navigations, one each
    EXPECT_TRUE(navigation.takeActionForNavigation());
    EXPECT_FALSE(navigation.takeActionForNavigation());
    EXPECT_TRUE(navigation.takeActionForFrameNavigation());
    EXPECT_FALSE(navigation.takeActionForFrameNavigation());
}

// One action, one address: the link the user activated binds the
// navigation, new window or download that follows to its exact address,
// once.
TEST(ActivatedLink, BindsOneActionToTheLinksAddressOnce)
{
    using web::ActivatedLink;
    using web::UserAction;
    const QUrl link(QStringLiteral("https://www.example.org/page?a=1#part"));
    const QUrl elsewhere(QStringLiteral("https://evil.example.net/"));
    const std::chrono::milliseconds t{1'000'000};
    const auto reported = [&](const QUrl &address, std::chrono::milliseconds at) {
        ActivatedLink activated;
        activated.userActed(UserAction::Pointer);
        activated.report(address, UserAction::Pointer, at);
        return activated;
    };

    ActivatedLink none;
    EXPECT_FALSE(none.pointsAt(link));
    EXPECT_TRUE(none.takeForWindow().isEmpty());
    EXPECT_FALSE(none.takeForDownload(link, t));

    // Only the exact address.
    ActivatedLink pointed = reported(link, t);
    EXPECT_TRUE(pointed.pointsAt(link));
    EXPECT_FALSE(pointed.pointsAt(elsewhere));
    EXPECT_FALSE(pointed.pointsAt(QUrl(QStringLiteral("https://www.example.org/page?a=1"))));

    // Spent by its navigation: no second navigation, no window; a download
    // of that address may still come of it, once, within its bound.
    ActivatedLink navigated = reported(link, t);
    navigated.spendOnNavigation();
    EXPECT_FALSE(navigated.pointsAt(link));
    EXPECT_TRUE(navigated.takeForWindow().isEmpty());
    navigated = reported(link, t);
    navigated.spendOnNavigation();
    navigated.userActed(UserAction::Pointer);  // the user clicks on while the server answers
    EXPECT_FALSE(navigated.takeForDownload(elsewhere, t + std::chrono::milliseconds(10)));
    EXPECT_TRUE(navigated.takeForDownload(link, t + std::chrono::milliseconds(30000)));
    EXPECT_FALSE(navigated.takeForDownload(link, t + std::chrono::milliseconds(30010)));
    navigated = reported(link, t);
    navigated.spendOnNavigation();
    EXPECT_FALSE(navigated.takeForDownload(link, t + ActivatedLink::downloadWithin));
    navigated = reported(link, t);
    navigated.spendOnNavigation();
    EXPECT_FALSE(navigated.takeForDownload(link, t - std::chrono::milliseconds(1)));  // a clock that went back

    // The server's redirects of the link's navigation lead the download on,
    // to any address; once a document came, or the page started a
    // navigation of its own, a redirect is the page's.
    const QUrl route(QStringLiteral("https://www.example.org/dl?name=guide.pdf"));
    const QUrl cdn(QStringLiteral("https://cdn.example.net/guide.pdf"));
    ActivatedLink redirected;
    EXPECT_FALSE(redirected.followRedirect(route, t));
    redirected = reported(link, t);
    EXPECT_FALSE(redirected.followRedirect(route, t + std::chrono::milliseconds(1)));  // not navigating yet: not its navigation
    redirected.spendOnNavigation();
    EXPECT_TRUE(redirected.followRedirect(route, t + std::chrono::milliseconds(10)));
    EXPECT_TRUE(redirected.followRedirect(cdn, t + std::chrono::milliseconds(5000)));
    EXPECT_FALSE(redirected.takeForDownload(link, t + std::chrono::milliseconds(5010)));
    EXPECT_TRUE(redirected.takeForDownload(cdn, t + std::chrono::milliseconds(5010)));
    EXPECT_FALSE(redirected.followRedirect(route, t + std::chrono::milliseconds(5020)));
    for (const auto ends : {&ActivatedLink::navigationCommitted, &ActivatedLink::navigationReplaced}) {
        ActivatedLink ended = reported(link, t);
        ended.spendOnNavigation();
        (ended.*ends)();
        EXPECT_FALSE(ended.followRedirect(elsewhere, t + std::chrono::milliseconds(10)));
        EXPECT_FALSE(ended.takeForDownload(link, t + std::chrono::milliseconds(10)));
    }

    // A download straight from the link (no navigation), once.
    ActivatedLink downloaded = reported(link, t);
    EXPECT_TRUE(downloaded.takeForDownload(link, t + std::chrono::milliseconds(5)));
    EXPECT_FALSE(downloaded.takeForDownload(link, t + std::chrono::milliseconds(6)));
    EXPECT_FALSE(downloaded.pointsAt(link));

    // A new window takes the pending address, once; what loads in it is
    // compared with that address.
    ActivatedLink window = reported(link, t);
    EXPECT_EQ(window.takeForWindow(), link);
    EXPECT_TRUE(window.takeForWindow().isEmpty());
    EXPECT_FALSE(window.pointsAt(link));

    // A later action's link replaces the earlier one; an invalid address is none.
    ActivatedLink replaced = reported(link, t);
    replaced.userActed(UserAction::Pointer);
    replaced.report(elsewhere, UserAction::Pointer, t + std::chrono::milliseconds(10));
    EXPECT_FALSE(replaced.pointsAt(link));
    EXPECT_TRUE(replaced.pointsAt(elsewhere));
    replaced.userActed(UserAction::Pointer);
    EXPECT_FALSE(replaced.report(QUrl(), UserAction::Pointer, t + std::chrono::milliseconds(20)));
    EXPECT_FALSE(replaced.pointsAt(elsewhere));
}

// Cookies: kept and given only when both the page they are for and their
// own origin are the site's.
TEST(SiteProfile, AllowsOnlyTheSitesOwnCookies)
{
    const SiteOrigins site = SiteOrigins::fromAddresses(QStringLiteral("http://127.0.0.1:47653"));
    struct Case {
        const char *firstParty;
        const char *origin;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:47653/", "http://127.0.0.1:47653/login/login.php", true},
        {"http://127.0.0.1:47653/", "http://127.0.0.1:47654/frame.html", false},  // another port
        {"http://127.0.0.1:47653/", "http://localhost:47653/frame.html", false},  // another host
        {"http://127.0.0.1:47653/", "https://127.0.0.1:47653/", false},          // another scheme
        {"http://127.0.0.1:47653/", "", false},
        {"http://127.0.0.1:47654/", "http://127.0.0.1:47653/", false},  // inside another site's page
        {"", "http://127.0.0.1:47653/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(web::allowsCookie(QUrl(QString::fromUtf8(c.firstParty)), QUrl(QString::fromUtf8(c.origin)), site),
                  c.allowed)
            << c.firstParty << " " << c.origin;
}

// The top page's requests: the program's own and a site page's go out; a
// frame of another origin (another port, host or an opaque origin) starts
// none.
// Notifications for the site's own origins only (a frame of another
// origin inside a site page asks with its own origin); nothing else for
// anyone, the site included.
TEST(PermissionRefusal, GrantsNotificationsToTheSitesOwnOriginsOnly)
{
    using Kind = web::PermissionKind;
    const SiteOrigins origins =
        SiteOrigins::fromAddresses(QStringLiteral("https://members.zentravo.example https://pay.example.org:8443"));
    const struct {
        Kind kind;
        const char *origin;
        bool granted;
    } cases[] = {
        {Kind::Notifications, "https://members.zentravo.example", true},
        {Kind::Notifications, "https://members.zentravo.example:443/", true},
        {Kind::Notifications, "https://pay.example.org:8443", true},
        {Kind::Notifications, "https://pay.example.org", false},
        {Kind::Notifications, "http://members.zentravo.example", false},
        {Kind::Notifications, "https://video.example.net", false},
        {Kind::Notifications, "https://evil.members.zentravo.example", false},
        {Kind::Notifications, "null", false},
        {Kind::Notifications, "", false},
        {Kind::Notifications, "zentravo-own://page", false},
        {Kind::Other, "https://members.zentravo.example", false},
        {Kind::Other, "https://video.example.net", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::grantsPermission(c.kind, QUrl(QString::fromLatin1(c.origin)), origins), c.granted)
            << c.origin << (c.kind == Kind::Notifications ? " notifications" : " other");
}

TEST(TopPageGuard, LetsOnlyTheProgramAndSitePagesStartTopPages)
{
    const SiteOrigins site = SiteOrigins::fromAddresses(QStringLiteral("http://127.0.0.1:47653"));
    EXPECT_TRUE(web::TopPageGuard::mayStartTopPage(QUrl(), site));
    EXPECT_TRUE(web::TopPageGuard::mayStartTopPage(QUrl(QStringLiteral("http://127.0.0.1:47653")), site));
    EXPECT_FALSE(web::TopPageGuard::mayStartTopPage(QUrl(QStringLiteral("http://127.0.0.1:47654")), site));
    EXPECT_FALSE(web::TopPageGuard::mayStartTopPage(QUrl(QStringLiteral("http://localhost:47653")), site));
    EXPECT_FALSE(web::TopPageGuard::mayStartTopPage(QUrl(QStringLiteral("null")), site));
}

} // namespace
