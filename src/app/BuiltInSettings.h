#pragma once

// The settings built into an executable (CMake cache variables of the build).
extern const char *const kSiteBaseAddress;
// Further origins of the site besides the base address's, separated by spaces.
extern const char *const kSiteOrigins;
extern const char *const kSignUpAddress;
extern const char *const kAuthorMailAddress;
