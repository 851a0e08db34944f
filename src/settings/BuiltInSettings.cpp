/*
 * Fixes the program's addresses and site origins at compile time, from macros.
 */
#include "app/BuiltInSettings.h"

const char *const kSiteBaseAddress = ZENTRAVO_SITE_BASE_ADDRESS;
const char *const kSiteOrigins = ZENTRAVO_SITE_ORIGINS;
const char *const kSignUpAddress = ZENTRAVO_SIGNUP_ADDRESS;
const char *const kAuthorMailAddress = ZENTRAVO_AUTHOR_MAIL_ADDRESS;
