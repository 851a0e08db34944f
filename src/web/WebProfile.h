#pragma once

#include <QString>

class QUrl;

class QWebEngineProfile;

namespace web {

// The folder of the web profile: "web-profile" in the user's data folder for
// this application title.
QString webProfileFolder();
class SiteOrigins;

// Whether the profile keeps or gives a cookie: only when the page it is
// for (its first party) and its own origin (the frame, picture or script
// that sets or reads it) are both of SITE_ORIGINS.
bool allowsCookie(const QUrl &firstParty, const QUrl &origin, const SiteOrigins &siteOrigins);

// The one web profile every view of the program shares: stored under the
// user's data folder for this application, so cookies and a member's login
// last from run to run. It keeps the site's own cookies only
// (allowsCookie()): no other origin, not even a frame inside a site page,
// writes cookies into it. Its downloads are taken by one SiteDownloads,
// made with it for SITE_ORIGINS. Every view passes the same origins.
QWebEngineProfile *sharedWebProfile(const SiteOrigins &siteOrigins);

} // namespace web
