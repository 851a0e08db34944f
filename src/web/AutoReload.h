#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebEngineLoadingInfo;
class QWebEngineView;

namespace web {

// Brings back a view's page that failed because the site could not be
// reached: the view shows the program's own page saying so (OwnPages), with
// the time of the next try and a link to try at once, and loads the page
// again after growing pauses (reloadPause()) until it comes; at once when
// the desktop reports the network back (QNetworkInformation). A page that
// loaded, an error answer of the site (404, 500: the site's own page shows),
// or a load the user or the site stopped is left alone; a navigation of the
// user's own ends the waiting.
class AutoReload : public QObject {
    Q_OBJECT
public:
    explicit AutoReload(QWebEngineView *view);

    // Whether a reload is waiting, and its pause (tests).
    bool isWaiting() const { return timer_.isActive(); }
    int pendingPauseMs() const { return timer_.interval(); }

    // The network is back: a waiting reload happens now.
    void networkBack();

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void reload();
    void watchNetwork();

    QWebEngineView *view_;
    QTimer timer_;
    QUrl address_;  // the page that could not be reached
    int failedInARow_ = 0;
    bool reloading_ = false;
    bool watchingNetwork_ = false;
};

} // namespace web
