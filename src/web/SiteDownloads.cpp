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
    if (undecided_.isValid())
        profile->setDownloadPath(undecided_.path());
    connect(profile, &QWebEngineProfile::downloadRequested, this, &SiteDownloads::take);
}

QString SiteDownloads::folder() { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); }

void SiteDownloads::take(QWebEngineDownloadRequest *request)
{
    // Only the user's own click on a site link, or where the site's
    // redirects took it, starts a download.
    QString why;
    auto *page = qobject_cast<SitePage *>(request->page());
    if (request->isSavePageDownload())
        why = tr("not saved, the program does not save pages");
    else if (!siteOrigins_.contains(request->url()))
        why = tr("not saved, it does not come from the member site");
    else if (!page || !page->takeUserDownload(request->url()))
        why = tr("not saved, it did not come from your click on a link");
    if (!why.isEmpty()) {
        const QString name = request->downloadFileName().isEmpty() ? tr("A download") : request->downloadFileName();
        QWebEnginePage *from = request->page();
        request->cancel();
        emit refused(from, tr("%1: %2").arg(name, why));
        return;
    }
    auto *download = new SiteDownload(request, folder());
    emit started(download);
}

} // namespace web
