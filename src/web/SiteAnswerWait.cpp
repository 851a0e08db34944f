#include "SiteAnswerWait.h"

#include "SiteAnswerProbe.h"

#include <QNetworkInformation>
#include <utility>

namespace web {
namespace {

QString originOf(const QUrl &address)
{
    return address.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// The desktop's word on the network: NetworkManager's, where it runs.
// Without it the timed questions alone bring the pages back.
QNetworkInformation *networkInformation()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return QNetworkInformation::instance();
}

} // namespace

SiteAnswerWait::SiteAnswerWait(QObject *parent) : QObject(parent) {}

SiteAnswerWait::~SiteAnswerWait() = default;

void SiteAnswerWait::wait(QObject *waiter, const QUrl &address, std::chrono::milliseconds pause, Answer answer)
{
    cancel(waiter);
    watchNetwork();
    const QString origin = originOf(address);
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
    for (auto it = sites_.begin(); it != sites_.end(); ++it) {
        if (it->waiters.removeIf([waiter](const Waiter &w) { return w.object == waiter; }) > 0) {
            dropIfUnwaited(it.key());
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
    // Asking may drop a site that no one waits for any more: the sites to
    // ask are settled first.
    QStringList pausing;
    for (auto it = sites_.cbegin(); it != sites_.cend(); ++it)
        if (it->timer->isActive())
            pausing.append(it.key());
    for (const QString &origin : std::as_const(pausing))
        ask(origin);
}

void SiteAnswerWait::ask(const QString &origin)
{
    dropIfUnwaited(origin);
    const auto found = sites_.constFind(origin);
    if (found == sites_.cend())
        return;
    found->timer->stop();
    found->probe->ask(found->waiters.constFirst().address);
}

void SiteAnswerWait::answered(const QString &origin, bool answered)
{
    // The wait ends for all; a waiter the site did not answer waits anew,
    // as it sees fit, in a wait of its own.
    const Site site = sites_.take(origin);
    if (!site.timer)
        return;
    release(site);
    for (const Waiter &waiter : site.waiters)
        if (waiter.object)
            waiter.answer(answered);
}

void SiteAnswerWait::dropIfUnwaited(const QString &origin)
{
    const auto found = sites_.find(origin);
    if (found == sites_.end())
        return;
    found->waiters.removeIf([](const Waiter &w) { return w.object.isNull(); });
    if (!found->waiters.isEmpty())
        return;
    found->probe->cancel();
    release(*found);
    sites_.erase(found);
}

void SiteAnswerWait::release(const Site &site)
{
    site.timer->stop();
    site.timer->deleteLater();
    site.probe->deleteLater();
}

void SiteAnswerWait::watchNetwork()
{
    // Asked only once a page could not reach the site: the start and an
    // idle program never talk to the system bus for it.
    if (std::exchange(watchingNetwork_, true))
        return;
    if (QNetworkInformation *network = networkInformation())
        connect(network, &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    if (reachability == QNetworkInformation::Reachability::Online ||
                        reachability == QNetworkInformation::Reachability::Site)
                        networkBack();
                });
}

} // namespace web
