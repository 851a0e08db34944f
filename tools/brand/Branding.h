#pragma once

#include "BrandOptions.h"

// Carries out what the options ask; returns the exit code.
int runBranding(const BrandOptions &options);
