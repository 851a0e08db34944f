#pragma once

#include "SiteOrigins.h"

#include <QWebEnginePage>

namespace desktop {
class DesktopHandOff;
}

namespace web {

// The page a new window gets: never shown, it hands the window's first
// address to the desktop when that is the address of the link the user
// activated (it exists only because the user did, see SitePage) and the
// navigation policy allows, then goes. One that is never given an address
// goes when its opener lets it go (the user's next action, the opener's
// next document, the next window: SitePage), however long the engine takes
// to ask for the window's first address.
class HandOffPage : public QWebEnginePage {
    Q_OBJECT
public:
    HandOffPage(QWebEngineProfile *profile, const SiteOrigins &siteOrigins, desktop::DesktopHandOff &handOff,
                const QUrl &linkAddress, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    SiteOrigins siteOrigins_;
    desktop::DesktopHandOff &handOff_;
    QUrl linkAddress_;
    bool used_ = false;
};

} // namespace web
