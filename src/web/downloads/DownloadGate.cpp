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

void DownloadGate::addPage(QWebEnginePage *page, DownloadClaims &claims) { addHiddenPage(page, claims, page); }

void DownloadGate::addHiddenPage(QWebEnginePage *page, DownloadClaims &claims, QWebEnginePage *shownIn)
{
    pages_.insert(page, {&claims, shownIn});
    connect(page, &QObject::destroyed, this, [this](QObject *gone) { pages_.remove(gone); });
}

QString DownloadGate::folder() { return core::userDownloadFolder(); }

void DownloadGate::take(QWebEngineDownloadRequest *request)
{
    // Only the user's own click on a site link, or where the site's
    // redirects took it, starts a download.
    QString why;
    const Claimant page = pages_.value(request->page());
    const QUrl url = request->url();
    const bool web = isWebScheme(url.scheme());
    if (request->isSavePageDownload())
        why = tr("not saved, the program does not save pages");
    else if (!web || !page.claims || !page.claims->takeUserDownload(url))
        why = siteOrigins_.contains(url) ? tr("not saved, it did not come from your click on a link")
                                         : tr("not saved, it does not come from the member site");
    QWebEnginePage *shownIn = page.shownIn ? page.shownIn : request->page();
    if (!why.isEmpty()) {
        const QString name = request->downloadFileName().isEmpty() ? tr("A download") : request->downloadFileName();
        request->cancel();
        emit refused(shownIn, tr("%1: %2").arg(name, why));
        return;
    }
    auto *download = new SavedDownload(request, folder());
    emit started(download, shownIn);
}

} // namespace web
