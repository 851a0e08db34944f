#pragma once

#include "web/policy/OwnPageAddresses.h"

#include <QByteArray>
#include <QUrl>

class QWebEnginePage;
class QWebEngineProfile;

namespace web {

// The program's own pages, shown in a site view in place of a page that
// could not be shown: plain local pages in the site's look, with no remote
// content and no script, served under the "zentravo:" scheme. A site page
// cannot open them (the scheme is local); the view loads one only through
// showOwnPage(). Each names the site address it stands for, and its link
// loads that address again.
// - unreachablePage: "The member site cannot be reached.", that the program
//   tries again by itself, and "Try again now";
// - stoppedPage: the page stopped working (its renderer ended), "Reload";
// - reloadingPage: the page kept reloading itself and was stopped, "Reload";
// - tooManyRequestsPage: the page kept asking the site while nobody used it
//   and was stopped (RequestBudget), "Reload";
// - misdirectedPage: a redirect of a link led to an address that is no web
//   page (data:, file:, another program's scheme), "Back to the page";
// - redirectLoopPage: a link's redirects went on until the engine gave up,
//   "Back to the page".

// Registers the scheme with the web engine; before the application object
// is made.
void registerOwnPageScheme();

// The page's HTML; empty for an address that is not one of them.
QByteArray ownPageHtml(const QUrl &ownPage);

// Serves the pages to PROFILE's views (once per profile).
void serveOwnPages(QWebEngineProfile *profile);

// A page that lets one of the program's own pages in past the site's
// navigation policy (the site's page does).
class OwnPageHost {
public:
    virtual void showOwnPage(const QUrl &ownPage) = 0;

protected:
    ~OwnPageHost() = default;
};

// Shows OWN_PAGE in PAGE: through HOST, PAGE's own, when it has one, else
// as any other load.
void showOwnPage(QWebEnginePage *page, OwnPageHost *host, const QUrl &ownPage);

} // namespace web
