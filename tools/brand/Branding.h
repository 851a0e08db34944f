#pragma once

#include "BrandOptions.h"

namespace brand {

// Carries out what the options ask; returns the exit code.
int runBranding(const BrandOptions &options);

} // namespace brand
