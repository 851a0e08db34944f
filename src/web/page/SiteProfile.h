#pragma once

#include <optional>

#include "web/policy/SiteOrigins.h"
#include "web/recovery/HangSuspects.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QWebEngineProfile;
class QWebEngineView;

namespace desktop {
class DesktopHandOff;
}

namespace web {

class RendererRecovery;
class SiteAnswerWait;
class SiteNotifications;
class DownloadGate;

// The folder of the web profile: "web-profile" in the user's data folder for
// this application title.
QString webProfileFolder();

// Why the web profile cannot be kept in FOLDER (made when missing): it is
// not a folder or a link to one, cannot be made, or takes no file (read
// only, full); nothing when it can. The engine would then keep nothing
// from run to run without a word.
std::optional<QString> profileFolderProblem(const QString &folder);

// Whether the profile keeps or gives a cookie: only when the page it is
// for (its first party) and its own origin (the frame, picture or script
// that sets or reads it) are both of SITE_ORIGINS.
bool allowsCookie(const QUrl &firstParty, const QUrl &origin, const SiteOrigins &siteOrigins);

// The web side of the program, made once at start and handed to every
// window with site views: the engine's profile every view shares, its
// cookie rule (allowsCookie(): no other origin, not even a frame inside a
// site page, writes cookies into it), the site's origins, the downloads
// of all its views (DownloadGate), the program's own pages (OwnPages),
// the recovery of its views when their renderer ends (RendererRecovery)
// the waiting of its views for the site when it cannot be reached
// (SiteAnswerWait), the watches of its views that share a renderer
// (HangSuspects), and the notifications of the site's own origins on the
// desktop (SiteNotifications); its text fields are spell-checked in the
// desktop's language (useDesktopSpelling()).
// It loads the pages its views ask for.
class SiteProfile : public QObject {
    Q_OBJECT
public:
    // How a view's page is asked for; by default the view loads it.
    using PageLoader = std::function<void(QWebEngineView &view, const QUrl &address)>;

    // Cookies and a member's login are kept in STORAGE_FOLDER from run to
    // run; with no folder, the profile keeps nothing on disk. The pages and
    // windows hand addresses to the desktop through HAND_OFF, which
    // outlives the profile.
    SiteProfile(const SiteOrigins &origins, const QString &storageFolder, desktop::DesktopHandOff &handOff,
                PageLoader loadPage = {}, QObject *parent = nullptr);
    ~SiteProfile() override;

    const SiteOrigins &origins() const { return origins_; }
    desktop::DesktopHandOff &handOff() const { return handOff_; }
    QWebEngineProfile *engineProfile() const { return profile_; }
    DownloadGate *downloads() const { return downloads_; }
    RendererRecovery &rendererRecovery() const { return *recovery_; }
    SiteAnswerWait &answerWait() const { return *answerWait_; }
    HangSuspects &hangSuspects() { return hangSuspects_; }
    SiteNotifications &notifications() const { return *notifications_; }

    // Starts loading ADDRESS in VIEW and returns at once.
    void load(QWebEngineView &view, const QUrl &address) const;

    // Whether the views draw dark: from the start in a dark desktop
    // (engineColorsAreDark()), then as showDarkColors() says.
    bool darkColors() const { return darkColors_; }
    // Draws the pages dark (or light again) from now on, where the engine
    // can while it runs (Qt 6.8: it darkens each page's own colours at once,
    // with no new load); the views' background before a page draws follows.
    // Elsewhere nothing changes until the next start.
    void showDarkColors(bool dark);

signals:
    void darkColorsChanged(bool dark);

private:
    SiteOrigins origins_;
    desktop::DesktopHandOff &handOff_;
    PageLoader loadPage_;
    QWebEngineProfile *profile_;
    DownloadGate *downloads_;
    RendererRecovery *recovery_;
    SiteAnswerWait *answerWait_;
    HangSuspects hangSuspects_;
    SiteNotifications *notifications_;
    bool darkColors_ = false;
};

} // namespace web
