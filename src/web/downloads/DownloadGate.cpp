#include "DownloadGate.h"

#include "SavedDownload.h"
#include "core/UserDirsFile.h"

#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace web {

DownloadGate::DownloadGate(QWebEngineProfile *profile, const SiteOrigins &siteOrigins)
    : QObject(profile), siteOrigins_(siteOrigins)
{
    if (undecided_.isValid())
        profile->setDownloadPath(undecided_.path());
    connect(profile, &QWebEngineProfile::downloadRequested, this, &DownloadGate::take);
}

void DownloadGate::addPage(QWebEnginePage *page, DownloadClaims &claims)
{
    pages_.insert(page, &claims);
    connect(page, &QObject::destroyed, this, [this](QObject *gone) { pages_.remove(gone); });
}

QString DownloadGate::folder() { return core::userDownloadFolder(); }

void DownloadGate::take(QWebEngineDownloadRequest *request)
{
    // Only the user's own click on a site link, or where the site's
    // redirects took it, starts a download.
    QString why;
    DownloadClaims *page = pages_.value(request->page());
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
    auto *download = new SavedDownload(request, folder());
    emit started(download);
}

} // namespace web
