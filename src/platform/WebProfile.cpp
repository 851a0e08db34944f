/*
 * Builds the web profile on the first call and returns that same pointer afterwards. The
 * application object must exist by then, since it becomes the parent that deletes the profile.
 */
#include "WebProfile.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace platform {

QWebEngineProfile *sharedWebProfile()
{
    static QWebEngineProfile *profile = [] {
        // A child of the application object: it outlives every window's page.
        auto *p = new QWebEngineProfile(QStringLiteral("site"), QCoreApplication::instance());
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // Storage, cache and cookie policy are set before the pointer is handed out, so no page
        // starts with the defaults.
        p->setPersistentStoragePath(data + QStringLiteral("/web-profile"));
        p->setCachePath(cache + QStringLiteral("/web-cache"));
        p->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        return p;
    }();
    return profile;
}

} // namespace platform
