#pragma once

#include "SiteOrigins.h"

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

namespace web {

// Where a navigation would show its page.
enum class NavigationFrame {
    Main,       // the view's page itself (a link, a script, a frame targeting the top)
    Sub,        // a frame inside the view's page
    NewWindow,  // the first address of a window the page asked for
};

struct NavigationRequest {
    QUrl url;
    QWebEnginePage::NavigationType type = QWebEnginePage::NavigationTypeOther;
    NavigationFrame frame = NavigationFrame::Main;
    // The user activated a link to exactly this address a moment ago, in the
    // view's main frame, and the action is not spent yet; or the server
    // redirected the navigation that link started here (ActivatedLink).
    bool userPointed = false;
};

struct NavigationDecision {
    // Follow: the view goes nowhere; the address is followed out of sight,
    // where a file is the user's download and a page goes to the desktop.
    enum class Verdict { Accept, Refuse, HandOff, Follow };
    Verdict verdict = Verdict::Refuse;
    QString handOffAddress;           // for HandOff: what goes to the desktop
    bool consumesUserAction = false;  // the user's link is spent on this navigation
};

// What a view does with a navigation. The views show pages of the site's
// origins only:
// - a page of the site's origins loads in the view (http or https);
// - an http or https address elsewhere, in the view or in a new window,
//   goes to the desktop's browser once, and only when it is the address of
//   the link the user activated; where the server redirected the
//   navigation that link started to another host, that address is
//   followed out of sight (Follow): a file there is saved as the user's
//   download, a page goes to the desktop's browser; anything else a page
//   does (a script, a meta refresh, a redirect of its own navigation, a
//   form) is refused;
// - a "mailto:" link the user activated goes to the mail program with its
//   address and at most subject, cc and body (mailtoLink());
// - a form of another origin is refused: nothing is sent or handed off;
// - frames inside a site page load from any http or https origin (a video,
//   a payment form) and from the engine's own about:blank and about:srcdoc;
//   nothing in a frame is handed off;
// - everything else is refused, so no other desktop handler is started.
// A hand-off spends the user's link, and so does the site page it led to,
// so one action leads to at most one address.
NavigationDecision decideNavigation(const NavigationRequest &request, const SiteOrigins &siteOrigins);

} // namespace web
