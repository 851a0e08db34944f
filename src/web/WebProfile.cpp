#include "WebProfile.h"

#include "SiteDownloads.h"
#include "SiteOrigins.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace web {

QString webProfileFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/web-profile");
}

bool allowsCookie(const QUrl &firstParty, const QUrl &origin, const SiteOrigins &siteOrigins)
{
    return siteOrigins.contains(firstParty) && siteOrigins.contains(origin);
}

QWebEngineProfile *sharedWebProfile(const SiteOrigins &siteOrigins)
{
    static QWebEngineProfile *profile = [&siteOrigins] {
        // A child of the application object: it outlives every window's page.
        auto *p = new QWebEngineProfile(QStringLiteral("site"), QCoreApplication::instance());
        p->setPersistentStoragePath(webProfileFolder());
        p->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        // Cookies (a member's login) last from run to run; the HTTP cache
        // does not. The program shows a few small pages of one site, so a
        // cache on disk would save little, and the user's data folder is no
        // place for disposable copies: they are kept in memory for the run.
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        // Downloads are taken once for every view of the profile.
        new SiteDownloads(p, siteOrigins);
        return p;
    }();
    profile->cookieStore()->setCookieFilter([siteOrigins](const QWebEngineCookieStore::FilterRequest &request) {
        return allowsCookie(request.firstPartyUrl, request.origin, siteOrigins);
    });
    return profile;
}

} // namespace web
