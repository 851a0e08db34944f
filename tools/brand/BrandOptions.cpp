#include "BrandOptions.h"

QString BrandOptions::usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  zentravo-brand --deb PACKAGE.deb --photo FILE --letter FILE --email FILE --recording FILE -o OUTPUT.deb\n"
        "  zentravo-brand --photo FILE --letter FILE --email FILE --recording FILE -o OUTPUT EXECUTABLE\n"
        "  zentravo-brand --list EXECUTABLE\n"
        "  zentravo-brand --extract DIR EXECUTABLE\n"
        "  zentravo-brand --help\n"
        "\n"
        "Makes a copy of a zentravo executable for another distributor: the new\n"
        "executable differs from EXECUTABLE only in its four content resources\n"
        "(MYJPEG, MYTEXT, MYEMAIL and MYMP3) and runs at once. Every file is checked\n"
        "before anything is written; on any failure nothing is written and the\n"
        "message says what to fix.\n"
        "\n"
        "With --deb, makes the same copy of the zentravo executable inside a Debian\n"
        "package: everything else in the package stays as it was, and the package's\n"
        "version gains the e-mail address's local part (1.0.0+anna.sample; a branded\n"
        "package's suffix is replaced), so apt tells the copies apart. dpkg-deb\n"
        "unpacks and builds it; a package whose control files or executable are\n"
        "links, or not regular files, is refused.\n"
        "\n"
        "  --deb PACKAGE.deb  the zentravo package to copy (instead of EXECUTABLE)\n"
        "  --photo FILE       the distributor's photograph: a baseline or progressive JPEG\n"
        "                     that decodes completely\n"
        "  --letter FILE      the distributor's letter: text without NUL bytes, UTF-8 or\n"
        "                     7-bit ASCII; its line ends are kept as given\n"
        "  --email FILE       the distributor's e-mail address alone on one line (a final\n"
        "                     line break is allowed), like anna@example.com\n"
        "  --recording FILE   the voice recording: MPEG audio (MP3); WAV is refused\n"
        "  -o, --output FILE  the new executable (or package), written through a temporary\n"
        "                     file in its folder with EXECUTABLE's permissions; never the\n"
        "                     input itself\n"
        "  --list             lists the resources of EXECUTABLE: type, name, language,\n"
        "                     size and a short look at the content\n"
        "  --extract DIR      writes the four resources of EXECUTABLE into DIR (made if\n"
        "                     missing) as photo.jpg, letter.txt, email.txt and recording.mp3\n"
        "  --init             also accept an EXECUTABLE without resources (the build uses\n"
        "                     this to make build/zentravo)\n"
        "  -h, --help         shows this text\n"
        "\n"
        "The resources live in the executable's own ELF section .zentravo_bundle, which\n"
        "`strip` keeps: an executable may be stripped before or after branding.\n"
        "\n"
        "Exit status: 0 done, 1 a file or the executable cannot be used, 2 wrong options;\n"
        "128 and the signal's number when ended by SIGINT, SIGTERM or SIGHUP, after\n"
        "removing what it had written.\n");
}

BrandOptions BrandOptions::parse(const QStringList &arguments)
{
    BrandOptions o;
    bool list = false;
    bool any = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw BrandFailure(QStringLiteral("%1 needs a value\n\n%2").arg(a, usage()), 2);
            return arguments[++i];
        };
        any = true;
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            o.mode = Mode::Help;
            return o;
        } else if (a == QLatin1String("--photo")) {
            o.photo = value();
        } else if (a == QLatin1String("--letter")) {
            o.letter = value();
        } else if (a == QLatin1String("--email")) {
            o.email = value();
        } else if (a == QLatin1String("--recording")) {
            o.recording = value();
        } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            o.output = value();
        } else if (a == QLatin1String("--extract")) {
            o.extractDir = value();
        } else if (a == QLatin1String("--deb")) {
            o.package = value();
        } else if (a == QLatin1String("--list")) {
            list = true;
        } else if (a == QLatin1String("--init")) {
            o.init = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            throw BrandFailure(QStringLiteral("unknown option %1\n\n%2").arg(a, usage()), 2);
        } else if (o.input.isEmpty()) {
            o.input = a;
        } else {
            throw BrandFailure(QStringLiteral("more than one EXECUTABLE given: %1 and %2").arg(o.input, a), 2);
        }
    }
    if (!any)
        return o;
    if (!o.package.isEmpty()) {
        if (!o.input.isEmpty())
            throw BrandFailure(QStringLiteral("--deb takes the package in place of EXECUTABLE; %1 is one too many")
                                   .arg(o.input), 2);
        if (list || !o.extractDir.isEmpty() || o.init)
            throw BrandFailure(QStringLiteral("--deb makes a copy of a package; --list, --extract and --init take an "
                                              "executable\n\n%1").arg(usage()), 2);
        o.input = o.package;
    }
    if (o.input.isEmpty())
        throw BrandFailure(QStringLiteral("no EXECUTABLE given\n\n%1").arg(usage()), 2);
    if (list) {
        o.mode = Mode::List;
    } else if (!o.extractDir.isEmpty()) {
        o.mode = Mode::Extract;
    } else {
        o.mode = o.package.isEmpty() ? Mode::Brand : Mode::Package;
        if (o.photo.isEmpty() || o.letter.isEmpty() || o.email.isEmpty() || o.recording.isEmpty() ||
            o.output.isEmpty())
            throw BrandFailure(
                QStringLiteral("making a copy needs --photo, --letter, --email, --recording and -o\n\n%1").arg(usage()),
                2);
    }
    return o;
}
