#include "TopPageGuard.h"

#include "OwnPageAddresses.h"

#include <QPointer>
#include <functional>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

namespace web {
namespace {

// Blocks the top page's requests that a frame of another origin started;
// the rest go on to FURTHER.
class TopRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    TopRequestFilter(const SiteOrigins &siteOrigins, std::function<void()> blocked,
                     std::function<void(const QUrl &, bool)> sent, QWebEngineUrlRequestInterceptor *further,
                     QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), siteOrigins_(siteOrigins), blocked_(std::move(blocked)),
          sent_(std::move(sent)), further_(further)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
            if (!TopPageGuard::mayStartTopPage(info.initiator(), siteOrigins_)) {
                info.block(true);
                blocked_();
                return;
            }
            sent_(info.requestUrl(), info.requestMethod() == "POST");
        }
        if (further_)
            further_->interceptRequest(info);
    }

private:
    SiteOrigins siteOrigins_;
    std::function<void()> blocked_;
    std::function<void(const QUrl &, bool)> sent_;
    QPointer<QWebEngineUrlRequestInterceptor> further_;
};

} // namespace

TopPageGuard::TopPageGuard(QWebEnginePage *page, const SiteOrigins &siteOrigins,
                           QWebEngineUrlRequestInterceptor *further)
    : QObject(page), page_(page), siteOrigins_(siteOrigins)
{
    QPointer<TopPageGuard> guard(this);
    page->setUrlRequestInterceptor(new TopRequestFilter(
        siteOrigins,
        [guard] {
            // The engine may ask from another thread.
            QMetaObject::invokeMethod(guard, [guard] {
                if (guard)
                    guard->returnAfterBlock_ = true;
            });
        },
        [guard](const QUrl &url, bool post) {
            QMetaObject::invokeMethod(guard, [guard, url, post] {
                if (guard)
                    guard->lastFormAnswer_ = post ? url : QUrl();
            });
        },
        further, this));
    connect(page, &QWebEnginePage::urlChanged, this, &TopPageGuard::urlChanged);
    connect(page, &QWebEnginePage::loadFinished, this, &TopPageGuard::loadFinished);
}

bool TopPageGuard::showsFormAnswer() const
{
    return !lastFormAnswer_.isEmpty() && page_->url() == lastFormAnswer_;
}

bool TopPageGuard::mayStartTopPage(const QUrl &initiator, const SiteOrigins &siteOrigins)
{
    return initiator.isEmpty() || siteOrigins.contains(initiator) || isOwnPage(initiator);
}

void TopPageGuard::urlChanged(const QUrl &url)
{
    // The program's own pages stand in for a site page; only the program
    // shows them (SitePage::showOwnPage()).
    if (url.isEmpty() || isOwnPage(url))
        return;
    if (!siteOrigins_.contains(url)) {
        // Not from inside the engine's report of the commit.
        QMetaObject::invokeMethod(this, &TopPageGuard::returnToSitePage, Qt::QueuedConnection);
        return;
    }
    // A blocked request's error document shows under the address it asked
    // for: the page to return to is still the one before it.
    if (!returnAfterBlock_)
        lastSitePage_ = url;
}

void TopPageGuard::loadFinished(bool ok)
{
    if (!returnAfterBlock_)
        return;
    returnAfterBlock_ = false;
    if (!ok)
        QMetaObject::invokeMethod(this, &TopPageGuard::returnToSitePage, Qt::QueuedConnection);
}

void TopPageGuard::returnToSitePage()
{
    if (!lastSitePage_.isValid())
        return;
    QWebEngineHistory *history = page_->history();
    if (history->canGoBack() && history->backItem().url() == lastSitePage_)
        history->back();
    else
        page_->load(lastSitePage_);
}

} // namespace web
