#pragma once

#include "SiteOrigins.h"

class QUrl;
class QWebEnginePage;

namespace web {

// What a page's document asks leave for.
enum class PermissionKind {
    // To show notifications on the desktop.
    Notifications,
    // Camera, microphone, location, screen capture, the pointer lock,
    // the clipboard, ...: everything else.
    Other,
};

// Whether a document of REQUESTING_ORIGIN may have KIND: notifications
// for the site's own origins (SITE_ORIGINS), and nothing else to anyone.
bool grantsPermission(PermissionKind kind, const QUrl &requestingOrigin, const SiteOrigins &siteOrigins);

// Answers every permission PAGE's documents ask for as soon as they ask,
// by grantsPermission(), with no question to the user: a refused script
// gets the answer of a user who said no. Qt 6.8 asks through
// QWebEnginePermission; earlier Qt through the page's feature permission
// signal.
void answerPermissions(QWebEnginePage *page, const SiteOrigins &siteOrigins);

} // namespace web
