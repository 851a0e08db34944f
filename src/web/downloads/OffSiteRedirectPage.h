#pragma once

#include "DownloadGate.h"
#include "web/policy/OwnPageAddresses.h"

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineLoadingInfo;

namespace desktop {
class DesktopHandOff;
}

namespace web {

// Follows, out of sight, the user's click on a site link that the site's
// redirects sent to another host, so that the view never shows a page of
// another site: a page that is never shown, with no script, no pictures
// and no request but its own navigation, loads that address and what the
// server's further redirects lead to.
// - A file there is the user's download, once (takeUserDownload()), saved
//   with the rules of every download and shown with the view's downloads.
// - A page there is no page of the site: its address (the one the site
//   sent the click to) goes to the desktop's browser, once, as does an
//   address the program cannot reach, where the browser says why.
// - A redirect to an address that is no web page, or one that never ends,
//   is told to the view (misdirected()), which shows the program's own page.
// It ends once its navigation did, or after downloadWithinMs.
class OffSiteRedirectPage : public QWebEnginePage, public DownloadClaims {
    Q_OBJECT
public:
    static constexpr int downloadWithinMs = 60000;

    // HAND_OFF takes the address of a page of another site.
    OffSiteRedirectPage(QWebEngineProfile *profile, desktop::DesktopHandOff &handOff, const QUrl &address,
                        QObject *parent);

    // The download its navigation turned into, once.
    bool takeUserDownload(const QUrl &url) override;

signals:
    void misdirected(web::OwnPage ownPage);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void finish();

    desktop::DesktopHandOff &handOff_;
    QUrl address_;
    QUrl lastAsked_;
    bool started_ = false;
    bool downloaded_ = false;
    bool finished_ = false;
};

} // namespace web
