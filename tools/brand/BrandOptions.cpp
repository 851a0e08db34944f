#include "BrandOptions.h"

#include "TerminalText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <algorithm>

namespace brand {

QString BrandOptions::usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  zentravo-brand --deb PACKAGE.deb --photo FILE --letter FILE --email FILE --recording FILE -o OUTPUT.deb\n"
        "                 [--updates URL --publish DIR]\n"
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
        "version gains the e-mail address's local part and the time the copy is made\n"
        "(1.0.0+anna.sample.20270104T021500.123456, UTC; a branded package's suffix is\n"
        "replaced), so apt tells the copies apart and takes each new copy as an\n"
        "upgrade of the one before. dpkg-deb unpacks and builds it; a package whose\n"
        "control files or executable are links, or not regular files, is refused.\n"
        "\n"
        "  --deb PACKAGE.deb  the zentravo package to copy (instead of EXECUTABLE)\n"
        "  --updates URL      with --deb: the copy's apt source is the update folder at URL\n"
        "                     (https:// or http://), signed by your own key, and apt takes\n"
        "                     only the zentravo package from it\n"
        "  --publish DIR      with --updates: adds the copy to the update folder DIR, which\n"
        "                     you put at URL; the key is made the first time and kept in\n"
        "                     $XDG_DATA_HOME/zentravo-brand/gnupg\n"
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
        "Exit status: 0 done, 1 a file or the executable cannot be used, 2 wrong options,\n"
        "3 the copy is made but the update folder could not be brought up to date;\n"
        "128 and the signal's number when ended by SIGINT, SIGTERM or SIGHUP, after\n"
        "removing what it had written.\n");
}

namespace {

// Exit code 2 sets a wrong command line apart from BrandFailure's default of 1. The function does
// not return, so code after a guarded call can rely on the guard's condition being false.
[[noreturn]] void wrongOptions(const QString &message) { throw BrandFailure(message, 2); }

} // namespace

BrandOptions BrandOptions::parse(const QStringList &arguments)
{
    BrandOptions o;
    if (arguments.size() <= 1)
        return o;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption photo(QStringLiteral("photo"), {}, QStringLiteral("FILE"));
    const QCommandLineOption letter(QStringLiteral("letter"), {}, QStringLiteral("FILE"));
    const QCommandLineOption email(QStringLiteral("email"), {}, QStringLiteral("FILE"));
    const QCommandLineOption recording(QStringLiteral("recording"), {}, QStringLiteral("FILE"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FILE"));
    const QCommandLineOption extract(QStringLiteral("extract"), {}, QStringLiteral("DIR"));
    const QCommandLineOption deb(QStringLiteral("deb"), {}, QStringLiteral("PACKAGE"));
    const QCommandLineOption list(QStringLiteral("list"));
    const QCommandLineOption init(QStringLiteral("init"));
    const QCommandLineOption updates(QStringLiteral("updates"), {}, QStringLiteral("URL"));
    const QCommandLineOption publish(QStringLiteral("publish"), {}, QStringLiteral("DIR"));
    QCommandLineParser parser;
    parser.addOptions({help, photo, letter, email, recording, output, extract, deb, list, init, updates, publish});
    const bool parsed = parser.parse(arguments);

    // The first wrong argument is named; a --help before it shows the usage.
    const qsizetype helpAt = [&] {
        for (qsizetype i = 1; i < arguments.size(); ++i)
            if (arguments[i] == QLatin1String("-h") || arguments[i] == QLatin1String("--help"))
                return i;
        return arguments.size();
    }();
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        for (qsizetype i = 1; i < helpAt; ++i) {
            const QString &a = arguments[i];
            if (unknown.isEmpty() || !a.startsWith(QLatin1Char('-')) || a.size() < 2)
                continue;
            // "--name[=value]", or "-abc": single letters put together.
            const bool named = a.startsWith(QLatin1String("--"))
                                   ? unknown.contains(a.mid(2).section(QLatin1Char('='), 0, 0))
                                   : std::any_of(a.begin() + 1, a.end(), [&](QChar c) { return unknown.contains(QString(c)); });
            if (named)
                wrongOptions(QStringLiteral("unknown option %1\n\n%2").arg(terminalText(a), usage()));
        }
        if (helpAt == arguments.size())
            wrongOptions(QStringLiteral("%1 needs a value\n\n%2").arg(terminalText(arguments.last()), usage()));
    }
    if (parser.isSet(help)) {
        o.mode = Mode::Help;
        return o;
    }
    // A value given twice would silently lose one of them.
    const QStringList given = parser.optionNames();
    for (const QCommandLineOption *option : {&photo, &letter, &email, &recording, &output, &extract, &deb, &list, &init, &updates, &publish})
        if (std::count_if(given.begin(), given.end(), [&](const QString &name) { return option->names().contains(name); }) > 1)
            wrongOptions(QStringLiteral("--%1 is given more than once; give it once").arg(option->names().last()));
    o.photo = parser.value(photo);
    o.letter = parser.value(letter);
    o.email = parser.value(email);
    o.recording = parser.value(recording);
    o.output = parser.value(output);
    o.extractDir = parser.value(extract);
    o.package = parser.value(deb);
    o.init = parser.isSet(init);
    o.updates = parser.value(updates);
    o.publish = parser.value(publish);
    if (parser.isSet(updates) != parser.isSet(publish) || (parser.isSet(updates) && (o.updates.isEmpty() || o.publish.isEmpty())))
        wrongOptions(QStringLiteral("--updates and --publish go together: the address of the update folder and the "
                                    "folder itself"));
    if (!o.updates.isEmpty() && o.package.isEmpty())
        wrongOptions(QStringLiteral("--updates and --publish make a package copy; give the package with --deb"));
    const bool listing = parser.isSet(list);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        wrongOptions(QStringLiteral("more than one EXECUTABLE given: %1 and %2").arg(terminalText(positional[0]), terminalText(positional[1])));
    if (!positional.isEmpty())
        o.input = positional.front();
    if (!o.package.isEmpty()) {
        if (!o.input.isEmpty())
            throw BrandFailure(QStringLiteral("--deb takes the package in place of EXECUTABLE; %1 is one too many")
                                   .arg(terminalText(o.input)), 2);
        if (listing || !o.extractDir.isEmpty() || o.init)
            throw BrandFailure(QStringLiteral("--deb makes a copy of a package; --list, --extract and --init take an "
                                              "executable\n\n%1").arg(usage()), 2);
        o.input = o.package;
    }
    if (o.input.isEmpty())
        throw BrandFailure(QStringLiteral("no EXECUTABLE given\n\n%1").arg(usage()), 2);
    if (listing) {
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

} // namespace brand
