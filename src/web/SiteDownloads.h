#pragma once

#include "SiteOrigins.h"

#include <QObject>
#include <QTemporaryDir>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace web {

class SiteDownload;

// The downloads of the profile every view shares: one object per profile
// (SiteProfile makes it with the profile). A download from an http or https
// address of the site's origins goes straight into the user's download
// folder (SiteDownload) when the user's click on a link led to it; any other
// (no click of the user's, another site, data:, blob:, a saved page) is
// cancelled, and refused() says why. Windows show the downloads of their
// own views, and the refusals.
class SiteDownloads : public QObject {
    Q_OBJECT
public:
    SiteDownloads(QWebEngineProfile *profile, const SiteOrigins &siteOrigins);

    // Where downloads go: QStandardPaths::DownloadLocation.
    static QString folder();

    // What happens to REQUEST (also used by tests on a profile of their own).
    void take(QWebEngineDownloadRequest *request);

signals:
    void started(web::SiteDownload *download);
    // A download PAGE asked for was cancelled; TEXT names it and says why.
    void refused(QWebEnginePage *page, const QString &text);

private:
    SiteOrigins siteOrigins_;
    // Where the engine writes what a server sends before the program has
    // decided on it: a folder of the program's own, removed at the end, so
    // that nothing of a refused download lands in the user's folder.
    QTemporaryDir undecided_;
};

} // namespace web
