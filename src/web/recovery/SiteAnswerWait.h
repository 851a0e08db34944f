#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <functional>

class QTimer;

namespace web {

class SiteAnswerProbe;

// The waiting of views whose pages could not reach their site, until the
// site answers again. Every site (origin) waited for is asked by one
// SiteAnswerProbe, one question at a time, however many views wait for
// it: an idle program with all of its views on the "cannot be reached"
// page asks the site once per pause, not once per view. A site is asked
// when the shortest pause among its waiters is up, and every waited-for
// site at once when the desktop reports the network back
// (desktop::whenNetworkConnects). The answer goes to every waiter of that site.
class SiteAnswerWait : public QObject {
    Q_OBJECT
public:
    // Whether the site answered (SiteAnswerProbe::finished).
    using Answer = std::function<void(bool answered)>;

    explicit SiteAnswerWait(QObject *parent = nullptr);
    ~SiteAnswerWait() override;

    // WAITER waits for ADDRESS's site: the site is asked within PAUSE (at
    // once for a question in flight), and ANSWER hears what came of it,
    // once. A waiter waits for one site at a time: this ends its earlier
    // wait. Ends by itself when WAITER goes.
    void wait(QObject *waiter, const QUrl &address, std::chrono::milliseconds pause, Answer answer);
    // WAITER's wait ends unanswered; nothing is reported to it.
    void cancel(QObject *waiter);
    bool isWaiting(const QObject *waiter) const;

    // The network is back: every waited-for site is asked now.
    void networkBack();

private:
    struct Waiter {
        QPointer<QObject> object;
        QUrl address;  // the page it waits to load
        Answer answer;
    };
    // A site once waited for keeps its timer and probe (and the probe its
    // network access) for the next time it cannot be reached.
    struct Site {
        QList<Waiter> waiters;
        QTimer *timer = nullptr;
        SiteAnswerProbe *probe = nullptr;
    };

    void ask(const QString &origin);
    void answered(const QString &origin, bool answered);
    void stopIfUnwaited(Site &site);
    void watchNetwork();

    QHash<QString, Site> sites_;  // by origin
    bool watchingNetwork_ = false;
};

} // namespace web
