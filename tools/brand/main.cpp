// zentravo-brand: makes a copy of a built zentravo executable for another
// distributor by replacing the four content resources of its bundle.
#include "BrandOptions.h"
#include "Branding.h"
#include "core/FileNameEncoding.h"

#include <QStringList>
#include <cstdio>

// No QCoreApplication: the tool needs no event loop, plug-ins or settings,
// and starts faster without them.
int main(int argc, char **argv)
{
    try {
        // File names are the bytes the system gave: decoded without loss, so
        // that every name reaches the system calls as it was given.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << core::decodeFileName(argv[i]);
        const brand::BrandOptions options = brand::BrandOptions::parse(arguments);
        return brand::runBranding(options);
    } catch (const brand::BrandFailure &e) {
        std::fprintf(stderr, "zentravo-brand: %s\n", e.what());
        return e.exitCode();
    }
}
