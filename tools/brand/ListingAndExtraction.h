#pragma once

#include "BrandOptions.h"

namespace brand {

// What zentravo-brand shows of a branded executable; each returns the exit
// code and throws BrandFailure with the message for the user.

// --list: the resources of the executable's bundle, one line each.
int listResources(const BrandOptions &options);
// --extract: the four content files out of the executable's bundle.
int extractContent(const BrandOptions &options);

} // namespace brand
