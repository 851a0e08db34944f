#include "OffSiteRedirectPage.h"

#include "desktop/DesktopHandOff.h"
#include "web/policy/RedirectFailure.h"
#include "web/policy/SiteOrigins.h"

#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace web {
namespace {

// Lets the page's own navigation out, nothing a document there would load.
class OnlyTheNavigation : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
            info.block(true);
    }
};

} // namespace

OffSiteRedirectPage::OffSiteRedirectPage(QWebEngineProfile *profile, desktop::DesktopHandOff &handOff,
                                         const QUrl &address, QObject *parent)
    : QWebEnginePage(profile, parent), handOff_(handOff), address_(address)
{
    QWebEngineSettings *page = settings();
    page->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    page->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    page->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    setUrlRequestInterceptor(new OnlyTheNavigation(this));
    connect(this, &QWebEnginePage::loadingChanged, this, &OffSiteRedirectPage::loadingChanged);
    QTimer::singleShot(downloadWithinMs, this, [this] {
        if (!downloaded_)
            deleteLater();
    });
    load(address_);
}

bool OffSiteRedirectPage::takeUserDownload(const QUrl &url)
{
    if (finished_ || downloaded_ || !isWebAddress(url))
        return false;
    downloaded_ = true;
    finished_ = true;
    return true;
}

bool OffSiteRedirectPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame || finished_)
        return false;
    lastAsked_ = url;
    if (!started_) {
        // The load the constructor started (the engine may write its
        // address out a little differently).
        started_ = type == NavigationTypeTyped && isWebAddress(url);
        return started_;
    }
    // Only the server's redirects of that one navigation: a document that
    // comes ends it before it could navigate.
    return type == NavigationTypeRedirect && isWebAddress(url);
}

void OffSiteRedirectPage::loadingChanged(const QWebEngineLoadingInfo &info)
{
    // A download stops the navigation (the engine reports it as aborted);
    // the download itself is told of separately.
    constexpr int aborted = -3;
    if (finished_ || info.status() == QWebEngineLoadingInfo::LoadStartedStatus || info.errorCode() == aborted)
        return;
    const LoadEnd end = loadEndOf(info, info.url() == lastAsked_);
    if (const auto ownPage = ownPageForRedirectFailure(end)) {
        emit misdirected(*ownPage);
        finish();
        return;
    }
    switch (end.status) {
    case LoadEnd::Status::Succeeded:
    case LoadEnd::Status::Failed:
        // A page of another site, or an address that could not be reached:
        // the desktop's browser shows it.
        handOff_.handOff(address_.toString(QUrl::FullyEncoded));
        finish();
        return;
    case LoadEnd::Status::Stopped:
        return;
    }
}

void OffSiteRedirectPage::finish()
{
    finished_ = true;
    triggerAction(Stop);
    if (!downloaded_)
        deleteLater();
}

} // namespace web
