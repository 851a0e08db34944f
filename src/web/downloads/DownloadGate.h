#pragma once

#include "web/policy/SiteOrigins.h"

#include <QHash>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace web {

class SavedDownload;

// A page that tells whether a download comes from the user's action in it
// (the site's page does).
class DownloadClaims {
public:
    // Whether a download of URL is the user's; once per action.
    virtual bool takeUserDownload(const QUrl &url) = 0;

protected:
    ~DownloadClaims() = default;
};

// The downloads of the profile every view shares: one object per profile
// (SiteProfile makes it with the profile). A download from an http or https
// address goes straight into the user's download folder (SavedDownload)
// when the page it comes from claims it as the user's (the site's page: the
// user's click on a site link led to it; the page that followed such a
// click to another host: the file found there); any other (no click of the
// user's, another site, data:, blob:, a saved page) is cancelled, and
// refused() says why. Windows show the downloads of their own views, and
// the refusals.
class DownloadGate : public QObject {
    Q_OBJECT
public:
    DownloadGate(QWebEngineProfile *profile, const SiteOrigins &siteOrigins);

    // Where downloads go: the user's download folder, read without waiting
    // on user-dirs.dirs (core::userDownloadFolder()).
    static QString folder();

    // PAGE, a page of the profile, answers for the downloads it asks for
    // through CLAIMS, for as long as it lives; a page that does not is
    // granted none.
    void addPage(QWebEnginePage *page, DownloadClaims &claims);
    // The same for a page out of sight whose downloads show with those of
    // SHOWN_IN, a page of a view.
    void addHiddenPage(QWebEnginePage *page, DownloadClaims &claims, QWebEnginePage *shownIn);

    // What happens to REQUEST (also used by tests on a profile of their own).
    void take(QWebEngineDownloadRequest *request);

signals:
    // DOWNLOAD shows with the downloads of PAGE.
    void started(web::SavedDownload *download, QWebEnginePage *page);
    // A download PAGE asked for was cancelled; TEXT names it and says why.
    void refused(QWebEnginePage *page, const QString &text);

private:
    SiteOrigins siteOrigins_;
    struct Claimant {
        DownloadClaims *claims = nullptr;
        QWebEnginePage *shownIn = nullptr;
    };
    QHash<const QObject *, Claimant> pages_;
    // Where the engine writes what a server sends before the program has
    // decided on it: a folder of the program's own, removed at the end, so
    // that nothing of a refused download lands in the user's folder.
    QTemporaryDir undecided_;
};

} // namespace web
