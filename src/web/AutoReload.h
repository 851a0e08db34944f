#pragma once

#include <QObject>
#include <QTimer>

class QWebEngineLoadingInfo;
class QWebEngineView;

namespace web {

// Brings back a view's page that failed because the site could not be
// reached: while the view shows the engine's error page it reloads after
// growing pauses (reloadPause()) until the page comes. A page that loaded,
// or a load the user or the site stopped, is left alone; a navigation of
// the user's own ends the waiting.
class AutoReload : public QObject {
    Q_OBJECT
public:
    explicit AutoReload(QWebEngineView *view);

    // Whether a reload is waiting, and its pause (tests).
    bool isWaiting() const { return timer_.isActive(); }
    int pendingPauseMs() const { return timer_.interval(); }

private:
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void reload();

    QWebEngineView *view_;
    QTimer timer_;
    int failedInARow_ = 0;
    bool reloading_ = false;
};

} // namespace web
