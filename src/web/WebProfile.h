#pragma once

#include <QString>

class QWebEngineProfile;

namespace web {

// The folder of the web profile: "web-profile" in the user's data folder for
// this application title.
QString webProfileFolder();
class SiteOrigins;

// The one web profile every view of the program shares: stored under the
// user's data folder for this application, so cookies and a member's login
// last from run to run. It keeps cookies only while the page they are for
// (their first party) is a page of SITE_ORIGINS: no other origin writes
// lasting cookies into it. Its downloads are taken by one SiteDownloads,
// made with it for SITE_ORIGINS. Every view passes the same origins.
QWebEngineProfile *sharedWebProfile(const SiteOrigins &siteOrigins);

} // namespace web
