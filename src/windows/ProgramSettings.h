#pragma once

#include "web/policy/SiteOrigins.h"

#include <QString>

namespace windows {

// The built-in settings the windows use, handed down from the start.
struct ProgramSettings {
    // The member site's base address: scheme and host, no path, no trailing
    // "/"; every page address is this base followed directly by a path.
    QString siteBaseAddress;
    // The origins whose pages the site's views show.
    web::SiteOrigins siteOrigins;
    QString signUpAddress;
    QString authorMailAddress;
};

} // namespace windows
