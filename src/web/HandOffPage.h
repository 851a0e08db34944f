#pragma once

#include "SiteOrigins.h"

#include <QWebEnginePage>

namespace web {

// The page a new window gets: never shown, it hands the window's first
// address to the desktop when the navigation policy allows (it exists only
// because the user acted, see SitePage), then goes. One that is never given
// an address goes after a few seconds.
class HandOffPage : public QWebEnginePage {
    Q_OBJECT
public:
    static constexpr int lifetimeMs = 5000;

    HandOffPage(QWebEngineProfile *profile, const SiteOrigins &siteOrigins, QObject *parent);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    SiteOrigins siteOrigins_;
    bool used_ = false;
};

} // namespace web
