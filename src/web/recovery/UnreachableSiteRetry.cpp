#include "UnreachableSiteRetry.h"

#include "OwnPages.h"
#include "SiteAnswerWait.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <algorithm>

namespace web {
namespace {

UnreachableSiteRetry::LoadOutcome outcomeOf(const QWebEngineLoadingInfo &info)
{
    using LoadOutcome = UnreachableSiteRetry::LoadOutcome;
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        return LoadOutcome::Loaded;
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
        (info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain ||
         info.errorDomain() == QWebEngineLoadingInfo::DnsErrorDomain))
        return LoadOutcome::Unreachable;
    return LoadOutcome::OtherError;
}

} // namespace

UnreachableSiteRetry::UnreachableSiteRetry(QWebEnginePage *page, SiteAnswerWait &wait, OwnPageHost *host)
    : QObject(page), page_(page), wait_(wait), host_(host)
{
    connect(page, &QWebEnginePage::loadingChanged, this, &UnreachableSiteRetry::loadingChanged);
}

std::optional<std::chrono::milliseconds> UnreachableSiteRetry::pauseAfter(LoadOutcome outcome, int failedBefore)
{
    if (outcome != LoadOutcome::Unreachable)
        return std::nullopt;
    // Doubling stops at the longest pause, long before the shift could overflow.
    const int doublings = std::clamp(failedBefore, 0, 16);
    return std::min<std::chrono::milliseconds>(firstPause * (1LL << doublings), longestPause);
}

bool UnreachableSiteRetry::isWaiting() const { return wait_.isWaiting(this); }

void UnreachableSiteRetry::loadingChanged(const QWebEngineLoadingInfo &info)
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
        wait_.cancel(this);
        return;
    }
    if (!pauseAfter(outcomeOf(info), failedInARow_)) {
        failedInARow_ = 0;
        wait_.cancel(this);
        return;
    }
    address_ = info.url();
    waitForSite();
    // Shown once: the page stays as it is until the site answers, so an
    // idle program draws nothing.
    showOwnPage(page_, host_, unreachablePage(address_));
}

void UnreachableSiteRetry::waitForSite()
{
    pause_ = *pauseAfter(LoadOutcome::Unreachable, failedInARow_);
    ++failedInARow_;
    wait_.wait(this, address_, pause_, [this](bool answered) { siteAnswered(answered); });
}

void UnreachableSiteRetry::siteAnswered(bool answered)
{
    if (!answered) {
        waitForSite();
        return;
    }
    reloading_ = true;
    page_->load(address_);
}

} // namespace web
