// zentravo-brand: makes a copy of a built zentravo executable for another
// distributor by replacing the four content resources of its bundle.
#include "BrandOptions.h"
#include "Branding.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        const BrandOptions options = BrandOptions::parse(QCoreApplication::arguments());
        return runBranding(options);
    } catch (const BrandFailure &e) {
        std::fprintf(stderr, "zentravo-brand: %s\n", e.what());
        return e.exitCode();
    }
}
