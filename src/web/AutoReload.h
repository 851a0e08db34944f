#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebEngineLoadingInfo;
class QWebEngineView;

namespace web {

class SiteAnswerProbe;

// Brings back a view's page that failed because the site could not be
// reached: the view shows the program's own page saying so (OwnPages),
// with a link to try at once, and stays on it, undrawn and unloaded, while
// the program asks the site in the background (SiteAnswerProbe) after
// growing pauses (reloadPause()), and at once when the desktop reports the
// network back (QNetworkInformation). Only when the site answers does the
// view load the page again. A page that loaded, an error answer of the
// site (404, 500: the site's own page shows), or a load the user or the
// site stopped is left alone; a navigation of the user's own ends the
// waiting.
class AutoReload : public QObject {
    Q_OBJECT
public:
    explicit AutoReload(QWebEngineView *view);

    // Whether the view waits for the site, and the pause before the next
    // question (tests).
    bool isWaiting() const;
    int pendingPauseMs() const { return timer_.interval(); }

    // The network is back: a waiting view asks the site now.
    void networkBack();

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void askSite();
    void siteAnswered(bool answered);
    void waitForSite();
    void watchNetwork();

    QWebEngineView *view_;
    SiteAnswerProbe *probe_;
    QTimer timer_;
    QUrl address_;  // the page that could not be reached
    int failedInARow_ = 0;
    bool reloading_ = false;
    bool watchingNetwork_ = false;
};

} // namespace web
