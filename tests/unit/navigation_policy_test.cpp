#include "web/NavigationPolicy.h"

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

TEST(NavigationPolicy, DecidesByOriginSchemeFrameAndUserAction)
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
        bool userAction;
        Verdict verdict;
        const char *handedOff;  // for HandOff
        bool spendsAction;
    };
    const Case cases[] = {
        // The site's own pages load, whoever asks; a click that leads to
        // one is spent on it, a script's navigation spends nothing.
        {"http://127.0.0.1:47653/login/login.php", Typed, Main, false, Verdict::Accept, "", false},
        {"http://127.0.0.1:47653/login/login.php", Other, Main, false, Verdict::Accept, "", false},
        {"http://127.0.0.1:47653/login/login.php", Link, Main, true, Verdict::Accept, "", true},
        {"http://127.0.0.1:47653/login/login.php", Form, Main, true, Verdict::Accept, "", true},
        {"http://127.0.0.1:47653/", Reload, Main, true, Verdict::Accept, "", false},
        {"https://pay.example.org/checkout", Redirect, Main, false, Verdict::Accept, "", false},
        // Another origin (port, scheme, host): once to the desktop after a
        // click, refused without one (a script, a meta refresh, a redirect).
        {"http://127.0.0.1:47654/fake-login", Link, Main, true, Verdict::HandOff, "http://127.0.0.1:47654/fake-login", true},
        {"http://127.0.0.1:47654/fake-login", Other, Main, false, Verdict::Refuse, "", false},
        {"http://127.0.0.1:47654/fake-login", Link, Main, false, Verdict::Refuse, "", false},
        {"http://127.0.0.1:47654/fake-login", Redirect, Main, false, Verdict::Refuse, "", false},
        {"https://127.0.0.1:47653/", Other, Main, false, Verdict::Refuse, "", false},
        {"http://pay.example.org/", Other, Main, false, Verdict::Refuse, "", false},
        {"https://www.example.org/a b?q=1", Form, Main, true, Verdict::HandOff, "https://www.example.org/a%20b?q=1", true},
        {"https://www.example.org/", Back, Main, true, Verdict::Refuse, "", false},
        // A new window: the desktop after a click, the site's own pages too.
        {"https://www.example.org/", Link, Window, true, Verdict::HandOff, "https://www.example.org/", true},
        {"http://127.0.0.1:47653/howto/howto.php", Other, Window, true, Verdict::HandOff,
         "http://127.0.0.1:47653/howto/howto.php", true},
        {"https://www.example.org/", Other, Window, false, Verdict::Refuse, "", false},
        {"about:blank", Other, Window, true, Verdict::Refuse, "", false},
        // Mail: after a click only, with the headers filtered.
        {"mailto:a@zentravo.test?subject=Hi&attach=/etc/passwd", Link, Main, true, Verdict::HandOff,
         "mailto:a@zentravo.test?subject=Hi", true},
        {"mailto:a@zentravo.test", Link, Window, true, Verdict::HandOff, "mailto:a@zentravo.test", true},
        {"mailto:a@zentravo.test", Other, Main, false, Verdict::Refuse, "", false},
        {"mailto:a@zentravo.test", Link, Sub, true, Verdict::Refuse, "", false},
        // Every other scheme is refused, click or not, in any frame.
        {"smb://host/share/file", Link, Main, true, Verdict::Refuse, "", false},
        {"sftp://host/file", Link, Window, true, Verdict::Refuse, "", false},
        {"file:///etc/passwd", Link, Main, true, Verdict::Refuse, "", false},
        {"javascript:alert(1)", Link, Main, true, Verdict::Refuse, "", false},
        {"data:text/html,<form>password</form>", Other, Main, true, Verdict::Refuse, "", false},
        {"vnd.custom-app:run", Link, Main, true, Verdict::Refuse, "", false},
        {"http:no-host", Link, Main, true, Verdict::Refuse, "", false},
        {"smb://host/share/file", Link, Sub, true, Verdict::Refuse, "", false},
        {"tel:+100", Other, Sub, false, Verdict::Refuse, "", false},
        {"data:text/html,x", Other, Sub, false, Verdict::Refuse, "", false},
        // Frames of any web origin inside a site page load; nothing is
        // handed off from a frame, and frames spend no action.
        {"https://video.example.net/embed/1", Other, Sub, false, Verdict::Accept, "", false},
        {"https://pay.other.example/widget", Link, Sub, true, Verdict::Accept, "", false},
        {"about:blank", Other, Sub, false, Verdict::Accept, "", false},
        {"about:srcdoc", Other, Sub, false, Verdict::Accept, "", false},
        {"about:blank", Other, Main, false, Verdict::Refuse, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.url << " type " << int(c.type) << " frame " << int(c.frame)
                                        << " action " << c.userAction);
        const auto decision = decideNavigation({QUrl(QString::fromUtf8(c.url)), c.type, c.frame, c.userAction}, site);
        EXPECT_EQ(decision.verdict, c.verdict);
        EXPECT_EQ(decision.handOffAddress.toStdString(), c.handedOff);
        EXPECT_EQ(decision.consumesUserAction, c.spendsAction);
    }
}

} // namespace
