/*
 * Hands the parsed options to the one function that serves their mode and passes its exit code
 * back.
 */
#include "Branding.h"

#include "ExecutableBranding.h"
#include "ListingAndExtraction.h"
#include "PackageBranding.h"

#include <cstdio>

namespace brand {

int runBranding(const BrandOptions &o)
{
    switch (o.mode) {
    case BrandOptions::Mode::Help:
        std::printf("%s", qPrintable(BrandOptions::usage()));
        return 0;
    case BrandOptions::Mode::List:
        return listResources(o);
    case BrandOptions::Mode::Extract:
        return extractContent(o);
    case BrandOptions::Mode::Brand:
        return brandExecutable(o);
    case BrandOptions::Mode::Package:
        return brandPackage(o);
    }
    // Reached only if mode holds a value outside the enumeration.
    return 1;
}

} // namespace brand
