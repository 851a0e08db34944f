#pragma once

#include "BuiltInSettings.h"
#include "web/SiteOrigins.h"

#include <QString>

// The member site's base address: scheme and host, no path, no trailing "/".
// Every page address is this base followed directly by a path.
inline const QString SiteBaseAddress = QString::fromUtf8(kSiteBaseAddress);

// The origins whose pages the site's views show: the base address's and
// those of ZENTRAVO_SITE_ORIGINS.
inline web::SiteOrigins siteOrigins()
{
    return web::SiteOrigins::fromAddresses(SiteBaseAddress + u' ' + QString::fromUtf8(kSiteOrigins));
}

// The process's current directory when the main window was created; the
// sound file lives there. Set once at start, never changed afterwards.
inline QString StartDirectory;
