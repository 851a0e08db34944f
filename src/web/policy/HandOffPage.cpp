#include "HandOffPage.h"

#include "NavigationPolicy.h"
#include "desktop/DesktopHandOff.h"

#include <QWebEngineSettings>

namespace web {

HandOffPage::HandOffPage(QWebEngineProfile *profile, const SiteOrigins &siteOrigins,
                         desktop::DesktopHandOff &handOff, const QUrl &linkAddress, QObject *parent)
    : QWebEnginePage(profile, parent), siteOrigins_(siteOrigins), handOff_(handOff), linkAddress_(linkAddress)
{
    // Its opener can write script into it: that script opens no windows.
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}

bool HandOffPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame || used_)
        return false;
    used_ = true;
    const NavigationDecision decision = decideNavigation({url, type, NavigationFrame::NewWindow, url == linkAddress_}, siteOrigins_);
    if (decision.verdict == NavigationDecision::Verdict::HandOff)
        handOff_.handOff(decision.handOffAddress);
    deleteLater();
    return false;
}

} // namespace web
