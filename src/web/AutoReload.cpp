#include "AutoReload.h"

#include "ReloadSchedule.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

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

} // namespace

AutoReload::AutoReload(QWebEngineView *view) : QObject(view), view_(view)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &AutoReload::reload);
    connect(view->page(), &QWebEnginePage::loadingChanged, this, &AutoReload::loadingChanged);
}

void AutoReload::loadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A load that is not this object's own reload is the user's or the
        // site's: it starts afresh.
        if (!reloading_)
            failedInARow_ = 0;
        reloading_ = false;
        timer_.stop();
        return;
    }
    const LoadOutcome outcome = outcomeOf(info);
    const auto pause = reloadPause(outcome, failedInARow_);
    if (!pause) {
        failedInARow_ = 0;
        return;
    }
    ++failedInARow_;
    timer_.start(*pause);
}

void AutoReload::reload()
{
    reloading_ = true;
    view_->reload();
}

} // namespace web
