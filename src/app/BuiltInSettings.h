#pragma once

#include "ProgramSettings.h"

// The settings built into an executable (CMake cache variables of the build,
// written into each executable's own source by configure_file).
extern const char *const kSiteBaseAddress;
// Further origins of the site besides the base address's, separated by spaces.
extern const char *const kSiteOrigins;
extern const char *const kSignUpAddress;
extern const char *const kAuthorMailAddress;

namespace app {

// The built-in settings as the windows take them; the site's origins are the
// base address's and those of ZENTRAVO_SITE_ORIGINS.
ProgramSettings builtInSettings();

} // namespace app
