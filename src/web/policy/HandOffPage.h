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
// goes after a few seconds.
class HandOffPage : public QWebEnginePage {
    Q_OBJECT
public:
    static constexpr int lifetimeMs = 5000;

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
