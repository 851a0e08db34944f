#include "NavigationPolicy.h"

#include "desktop/MailtoAddress.h"

namespace web {
namespace {

using Verdict = NavigationDecision::Verdict;

// A navigation the user's link can start, or lead to through the server's
// redirects; going back, forward, reloading and the program's own loads
// never follow a link.
bool followsLink(QWebEnginePage::NavigationType type)
{
    return type == QWebEnginePage::NavigationTypeLinkClicked || type == QWebEnginePage::NavigationTypeOther ||
           type == QWebEnginePage::NavigationTypeRedirect;
}

NavigationDecision refuse() { return {}; }

NavigationDecision handOff(const QString &address) { return {Verdict::HandOff, address, true}; }

} // namespace

NavigationDecision decideNavigation(const NavigationRequest &request, const SiteOrigins &siteOrigins)
{
    const QUrl &url = request.url;
    const QString scheme = url.scheme().toLower();

    if (request.frame == NavigationFrame::Sub) {
        if (isWebAddress(url))
            return {Verdict::Accept, {}, false};
        const bool engineDocument = scheme == QLatin1String("about") &&
                                    (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc"));
        return engineDocument ? NavigationDecision{Verdict::Accept, {}, false} : refuse();
    }

    const bool pointed = request.userPointed && followsLink(request.type);
    if (request.frame == NavigationFrame::Main && siteOrigins.contains(url))
        return {Verdict::Accept, {}, pointed};

    if (!pointed)
        return refuse();
    if (isWebAddress(url)) {
        if (request.type == QWebEnginePage::NavigationTypeRedirect && request.frame == NavigationFrame::Main)
            return {Verdict::Follow, {}, true};
        return handOff(url.toString(QUrl::FullyEncoded));
    }
    if (scheme == QLatin1String("mailto"))
        return handOff(desktop::mailtoLink(url));
    return refuse();
}

} // namespace web
