// zentravo-brand: makes a copy of a built zentravo executable for another
// distributor by replacing the four content resources of its bundle.
#include "BrandOptions.h"
#include "Branding.h"

#include <QFile>
#include <QStringList>
#include <cstdio>

// No QCoreApplication: the tool needs no event loop, plug-ins or settings,
// and starts faster without them.
int main(int argc, char **argv)
{
    try {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            // File names are UTF-8 text here; any other bytes would name
            // another file than the one given.
            const QByteArray given(argv[i]);
            const QString argument = QFile::decodeName(given);
            if (QFile::encodeName(argument) != given)
                throw brand::BrandFailure(QStringLiteral("the argument %1 is not UTF-8 text; rename the file it names")
                                              .arg(QString::fromLatin1(given.toPercentEncoding("/.-_~+=@:,"))), 2);
            arguments << argument;
        }
        const brand::BrandOptions options = brand::BrandOptions::parse(arguments);
        return brand::runBranding(options);
    } catch (const brand::BrandFailure &e) {
        std::fprintf(stderr, "zentravo-brand: %s\n", e.what());
        return e.exitCode();
    }
}
