#pragma once

#include "BrandOptions.h"

// What zentravo-brand does with an executable of the program; each returns
// the exit code and throws BrandFailure with the message for the user.

// Lists the resources of the executable's bundle.
int listResources(const BrandOptions &options);
// Writes the four content files out of the executable's bundle.
int extractContent(const BrandOptions &options);
// Makes a copy of the executable with the four content files replaced.
int brandExecutable(const BrandOptions &options);
