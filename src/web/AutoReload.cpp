#include "AutoReload.h"

#include "OwnPages.h"
#include "ReloadSchedule.h"
#include "SiteAnswerProbe.h"

#include <QNetworkInformation>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <utility>

namespace web {
namespace {

LoadOutcome outcomeOf(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        return LoadOutcome::Loaded;
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
        (info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain ||
         info.errorDomain() == QWebEngineLoadingInfo::DnsErrorDomain))
        return LoadOutcome::Unreachable;
    return LoadOutcome::OtherError;
}

// The desktop's word on the network: NetworkManager's, where it runs.
// Without it the timed reloads alone bring the pages back.
QNetworkInformation *networkInformation()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return QNetworkInformation::instance();
}

} // namespace

AutoReload::AutoReload(QWebEngineView *view) : QObject(view), view_(view), probe_(new SiteAnswerProbe(this))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &AutoReload::askSite);
    connect(probe_, &SiteAnswerProbe::finished, this, &AutoReload::siteAnswered);
    connect(view->page(), &QWebEnginePage::loadingChanged, this, &AutoReload::loadingChanged);
}

bool AutoReload::isWaiting() const { return timer_.isActive() || probe_->isAsking(); }

void AutoReload::watchNetwork()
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

void AutoReload::networkBack()
{
    if (!timer_.isActive())
        return;
    timer_.stop();
    askSite();
}

void AutoReload::loadingChanged(const QWebEngineLoadingInfo &info)
{
    // The program's own page, shown in place of the one that failed, is no
    // load of the user's or the site's.
    if (isOwnPage(info.url()))
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A load that is not this object's own reload is the user's or the
        // site's: it starts afresh.
        if (!reloading_)
            failedInARow_ = 0;
        reloading_ = false;
        timer_.stop();
        probe_->cancel();
        return;
    }
    if (!reloadPause(outcomeOf(info), failedInARow_)) {
        failedInARow_ = 0;
        timer_.stop();
        return;
    }
    address_ = info.url();
    watchNetwork();
    waitForSite();
    // Shown once: the page stays as it is until the site answers, so an
    // idle program draws nothing.
    showOwnPage(view_->page(), unreachablePage(address_));
}

void AutoReload::waitForSite()
{
    timer_.start(*reloadPause(LoadOutcome::Unreachable, failedInARow_));
    ++failedInARow_;
}

void AutoReload::askSite() { probe_->ask(address_); }

void AutoReload::siteAnswered(bool answered)
{
    if (!answered) {
        waitForSite();
        return;
    }
    reloading_ = true;
    view_->load(address_);
}

} // namespace web
