#pragma once

// The settings built into an executable (CMake cache variables of the build).
extern const char *const kSiteBaseAddress;
extern const char *const kSignUpAddress;
extern const char *const kAuthorMailAddress;
