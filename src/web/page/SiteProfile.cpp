#include "SiteProfile.h"

#include "UserDirsWithoutWaiting.h"
#include "EngineArguments.h"
#include "SiteNotifications.h"
#include "SpellingDictionaries.h"

#include "web/downloads/DownloadGate.h"
#include "web/recovery/OwnPages.h"
#include "web/recovery/RendererRecovery.h"
#include "web/recovery/SiteAnswerWait.h"

#include "core/Files.h"
#include "desktop/DesktopNotifications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace web {

QString webProfileFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/web-profile");
}

std::optional<QString> profileFolderProblem(const QString &folder)
{
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return core::systemErrorText(errno);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return core::systemErrorText(errno);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    // A byte written: a read-only or full folder says so here (the file
    // system reserves the space at the write; the start waits for no disk).
    const QByteArray probe = name + "/.write-check";
    const int descriptor = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (descriptor < 0)
        return core::systemErrorText(errno);
    const bool written = ::write(descriptor, "x", 1) == 1;
    const int error = errno;
    ::close(descriptor);
    ::unlink(probe.constData());
    if (!written)
        return core::systemErrorText(error);
    return std::nullopt;
}

bool allowsCookie(const QUrl &firstParty, const QUrl &origin, const SiteOrigins &siteOrigins)
{
    return siteOrigins.contains(firstParty) && siteOrigins.contains(origin);
}

namespace {

QWebEngineProfile *makeEngineProfile(const QString &storageFolder, QObject *owner)
{
    if (storageFolder.isEmpty()) {
        const UserDirsWithoutWaiting userDirs;
        return new QWebEngineProfile(owner);
    }
    QWebEngineProfile *profile = nullptr;
    {
        const UserDirsWithoutWaiting userDirs;
        profile = new QWebEngineProfile(QStringLiteral("site"), owner);
    }
    profile->setPersistentStoragePath(storageFolder);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    // Cookies (a member's login) last from run to run; the HTTP cache
    // does not. The program shows a few small pages of one site, so a
    // cache on disk would save little, and the user's data folder is no
    // place for disposable copies: they are kept in memory for the run.
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Every question is answered by the program's rule (answerPermissions())
    // at each run: an answer kept on disk from an earlier version would
    // stand in for the rule without asking it.
    profile->setPersistentPermissionsPolicy(QWebEngineProfile::PersistentPermissionsPolicy::StoreInMemory);
#endif
    return profile;
}

} // namespace

SiteProfile::SiteProfile(const SiteOrigins &origins, const QString &storageFolder, desktop::DesktopHandOff &handOff,
                         PageLoader loadPage, QObject *parent)
    : QObject(parent), origins_(origins), handOff_(handOff), loadPage_(std::move(loadPage)),
      profile_(makeEngineProfile(storageFolder, this)), downloads_(new DownloadGate(profile_, origins_)),
      recovery_(new RendererRecovery(this)), answerWait_(new SiteAnswerWait(this)),
      notifications_(new SiteNotifications(
          profile_, origins_,
          new desktop::DesktopNotifications({QCoreApplication::applicationName(), QStringLiteral("zentravo"),
                                             QGuiApplication::desktopFileName()},
                                            this),
          this))
{
    serveOwnPages(profile_);
    useDesktopSpelling(profile_);
    // With Qt 6.8 the switch of engineArguments() no longer makes the pages'
    // prefers-color-scheme dark: the engine takes the scheme from Qt's own,
    // which a desktop without a theme of its own leaves unknown. The engine
    // darkens the pages instead.
    if (engineColorsAreDark())
        showDarkColors(true);
    profile_->cookieStore()->setCookieFilter([origins = origins_](const QWebEngineCookieStore::FilterRequest &request) {
        return allowsCookie(request.firstPartyUrl, request.origin, origins);
    });
}

SiteProfile::~SiteProfile() = default;

void SiteProfile::showDarkColors(bool dark)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    profile_->settings()->setAttribute(QWebEngineSettings::ForceDarkMode, dark);
    if (dark == darkColors_)
        return;
    darkColors_ = dark;
    emit darkColorsChanged(dark);
#else
    // The engine's colours are chosen once, by its switches at start.
    darkColors_ = engineColorsAreDark();
    Q_UNUSED(dark);
#endif
}

void SiteProfile::load(QWebEngineView &view, const QUrl &address) const
{
    if (loadPage_)
        loadPage_(view, address);
    else
        view.load(address);
}

} // namespace web
