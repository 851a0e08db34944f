#include "RequestBudgetFilter.h"

#include "core/MonotonicClock.h"

#include <QWebEngineUrlRequestInfo>

namespace web {
namespace {

RequestBudget::Kind kindOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeXhr:  // fetch() too
    case QWebEngineUrlRequestInfo::ResourceTypePing: // navigator.sendBeacon(), <a ping>
    case QWebEngineUrlRequestInfo::ResourceTypeWebSocket:
    case QWebEngineUrlRequestInfo::ResourceTypeCspReport:
        return RequestBudget::Kind::Script;
    default:
        return RequestBudget::Kind::Document;
    }
}

} // namespace

RequestBudgetFilter::RequestBudgetFilter(std::function<void()> spent, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), spent_(std::move(spent))
{
}

void RequestBudgetFilter::navigationStarted() { budget_.navigationStarted(); }

void RequestBudgetFilter::loadStarted() { budget_.loadStarted(core::monotonicNow()); }

void RequestBudgetFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return;
    const RequestBudget::Verdict verdict = budget_.request(kindOf(info.resourceType()), core::monotonicNow());
    if (verdict == RequestBudget::Verdict::Send)
        return;
    info.block(true);
    if (verdict == RequestBudget::Verdict::Spent)
        QMetaObject::invokeMethod(this, [this] { spent_(); }, Qt::QueuedConnection);
}

} // namespace web
