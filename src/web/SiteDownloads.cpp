#include "SiteDownloads.h"

#include "SiteDownload.h"
#include "SitePage.h"

#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace web {

SiteDownloads::SiteDownloads(QWebEngineProfile *profile, const SiteOrigins &siteOrigins)
    : QObject(profile), siteOrigins_(siteOrigins)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this, &SiteDownloads::take);
}

QString SiteDownloads::folder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

void SiteDownloads::take(QWebEngineDownloadRequest *request)
{
    // Only the user's own click on a site link starts a download.
    auto *page = qobject_cast<SitePage *>(request->page());
    if (request->isSavePageDownload() || !siteOrigins_.contains(request->url()) || !page ||
        !page->takeUserDownload(request->url())) {
        request->cancel();
        return;
    }
    auto *download = new SiteDownload(request, folder());
    emit started(download);
}

} // namespace web
