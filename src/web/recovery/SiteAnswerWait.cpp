#include "SiteAnswerWait.h"

#include "SiteAnswerProbe.h"
#include "desktop/NetworkWatch.h"
#include "web/policy/SiteOrigins.h"

#include <QTimer>
#include <utility>

namespace web {

SiteAnswerWait::SiteAnswerWait(QObject *parent) : QObject(parent) {}

SiteAnswerWait::~SiteAnswerWait() = default;

void SiteAnswerWait::wait(QObject *waiter, const QUrl &address, std::chrono::milliseconds pause, Answer answer)
{
    cancel(waiter);
    watchNetwork();
    const QString origin = originOf(address).toString();
    Site &site = sites_[origin];
    if (!site.timer) {
        site.timer = new QTimer(this);
        site.timer->setSingleShot(true);
        connect(site.timer, &QTimer::timeout, this, [this, origin] { ask(origin); });
        site.probe = new SiteAnswerProbe(this);
        connect(site.probe, &SiteAnswerProbe::finished, this,
                [this, origin](bool answered) { this->answered(origin, answered); });
    }
    site.waiters.append({waiter, address, std::move(answer)});
    // A question in flight answers this waiter too; otherwise the site is
    // asked when the shortest pause is up.
    if (site.probe->isAsking())
        return;
    if (!site.timer->isActive() || site.timer->remainingTimeAsDuration() > pause)
        site.timer->start(pause);
}

void SiteAnswerWait::cancel(QObject *waiter)
{
    for (Site &site : sites_) {
        if (site.waiters.removeIf([waiter](const Waiter &w) { return w.object == waiter; }) > 0) {
            stopIfUnwaited(site);
            return;
        }
    }
}

bool SiteAnswerWait::isWaiting(const QObject *waiter) const
{
    for (const Site &site : sites_)
        for (const Waiter &w : site.waiters)
            if (w.object == waiter)
                return true;
    return false;
}

void SiteAnswerWait::networkBack()
{
    for (auto it = sites_.cbegin(); it != sites_.cend(); ++it)
        if (it->timer->isActive())
            ask(it.key());
}

void SiteAnswerWait::ask(const QString &origin)
{
    Site &site = sites_[origin];
    site.timer->stop();
    stopIfUnwaited(site);
    if (!site.waiters.isEmpty())
        site.probe->ask(site.waiters.constFirst().address);
}

void SiteAnswerWait::answered(const QString &origin, bool answered)
{
    // The wait ends for all; a waiter the site did not answer waits anew,
    // as it sees fit.
    const QList<Waiter> waiters = std::exchange(sites_[origin].waiters, {});
    for (const Waiter &waiter : waiters)
        if (waiter.object)
            waiter.answer(answered);
}

void SiteAnswerWait::stopIfUnwaited(Site &site)
{
    site.waiters.removeIf([](const Waiter &w) { return w.object.isNull(); });
    if (!site.waiters.isEmpty())
        return;
    site.timer->stop();
    site.probe->cancel();
}

void SiteAnswerWait::watchNetwork()
{
    // Asked only once a page could not reach the site: the start and an
    // idle program never talk to the system bus for it.
    if (std::exchange(watchingNetwork_, true))
        return;
    // Without NetworkManager the timed questions alone bring the pages back.
    desktop::whenNetworkConnects(this, [this] { networkBack(); });
}

} // namespace web
