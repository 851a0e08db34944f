// zentravo-brand: makes a copy of a built zentravo executable for another
// distributor by replacing the four content resources of its bundle.
#include "BrandOptions.h"
#include "Branding.h"

#include <QStringList>
#include <cstdio>

// No QCoreApplication: the tool needs no event loop, plug-ins or settings,
// and starts faster without them.
int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    try {
        const BrandOptions options = BrandOptions::parse(arguments);
        return runBranding(options);
    } catch (const BrandFailure &e) {
        std::fprintf(stderr, "zentravo-brand: %s\n", e.what());
        return e.exitCode();
    }
}
