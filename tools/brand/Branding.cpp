#include "Branding.h"

#include "ContentChecks.h"
#include "platform/MappedFile.h"
#include "platform/ResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

using platform::ResourceBundle::Entry;

namespace {

struct ResourceSlot {
    const char *type;
    const char *name;
    const char *fileName;
};
constexpr ResourceSlot kSlots[] = {
    {"JPEG", "MYJPEG", "photo.jpg"},
    {"TEXT", "MYTEXT", "letter.txt"},
    {"TEXT", "MYEMAIL", "email.txt"},
    {"MP3", "MYMP3", "recording.mp3"},
};

QByteArray readInput(const QString &path, const char *what)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BrandFailure(QStringLiteral("cannot read the %1 %2: %3").arg(QLatin1String(what), path, f.errorString()));
    return f.readAll();
}

std::span<const std::byte> bytesOf(const QByteArray &a)
{
    return std::as_bytes(std::span(a.constData(), static_cast<std::size_t>(a.size())));
}

platform::ResourceBundle::Parsed parseExecutable(const platform::MappedFile &file, const QString &path)
{
    try {
        return platform::ResourceBundle::parse(file.bytes());
    } catch (const platform::BundleError &e) {
        throw BrandFailure(QStringLiteral("%1 has a damaged resource bundle (%2); use an unmodified zentravo executable")
                               .arg(path, e.message()));
    }
}

platform::MappedFile mapExecutable(const QString &path)
{
    try {
        return platform::MappedFile(path);
    } catch (const platform::Error &e) {
        throw BrandFailure(e.message());
    }
}

int list(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file, o.input);
    if (!parsed.present)
        throw BrandFailure(QStringLiteral("%1 has no resource bundle: it is not a zentravo executable").arg(o.input));
    std::printf("%-6s %-8s %-8s %10s  %s\n", "TYPE", "NAME", "LANGUAGE", "SIZE", "CONTENT");
    for (const auto &e : parsed.entries)
        std::printf("%-6s %-8s %-8u %10zu  %s\n", e.type.c_str(), e.name.c_str(), unsigned(e.language), e.data.size(),
                    qPrintable(describeContent(e.type, e.name, e.data)));
    return 0;
}

int extract(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file, o.input);
    if (!parsed.present)
        throw BrandFailure(QStringLiteral("%1 has no resource bundle: it is not a zentravo executable").arg(o.input));
    if (!QDir().mkpath(o.extractDir))
        throw BrandFailure(QStringLiteral("cannot create the folder %1").arg(o.extractDir));
    for (const auto &slot : kSlots) {
        for (const auto &e : parsed.entries) {
            if (e.type != slot.type || e.name != slot.name)
                continue;
            QSaveFile out(QDir(o.extractDir).filePath(QLatin1String(slot.fileName)));
            if (!out.open(QIODevice::WriteOnly) ||
                out.write(reinterpret_cast<const char *>(e.data.data()), qint64(e.data.size())) != qint64(e.data.size()) ||
                !out.commit())
                throw BrandFailure(QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
        }
    }
    return 0;
}

int brand(const BrandOptions &o)
{
    const QFileInfo input(o.input);
    const QFileInfo output(o.output);
    if (!input.exists())
        throw BrandFailure(QStringLiteral("the executable %1 does not exist").arg(o.input));
    if (output.exists() && output.canonicalFilePath() == input.canonicalFilePath())
        throw BrandFailure(QStringLiteral("the output %1 is the input executable; give a new file name with -o").arg(o.output));
    if (output.isDir())
        throw BrandFailure(QStringLiteral("the output %1 is a folder; give a file name with -o").arg(o.output));

    const QByteArray photo = readInput(o.photo, "photograph");
    const QByteArray letter = readInput(o.letter, "letter");
    const QByteArray email = readInput(o.email, "e-mail address");
    const QByteArray recording = readInput(o.recording, "recording");
    checkPhoto(o.photo, bytesOf(photo));
    checkLetter(o.letter, bytesOf(letter));
    checkEmail(o.email, bytesOf(email));
    checkRecording(o.recording, bytesOf(recording));

    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file, o.input);
    if (!parsed.present && !o.init)
        throw BrandFailure(QStringLiteral("%1 has no resource bundle: it is not a zentravo executable").arg(o.input));

    const std::vector<Entry> entries = {
        {"JPEG", "MYJPEG", platform::ResourceBundle::kLanguage, bytesOf(photo)},
        {"TEXT", "MYTEXT", platform::ResourceBundle::kLanguage, bytesOf(letter)},
        {"TEXT", "MYEMAIL", platform::ResourceBundle::kLanguage, bytesOf(email)},
        {"MP3", "MYMP3", platform::ResourceBundle::kLanguage, bytesOf(recording)},
    };
    const QByteArray bundle = platform::ResourceBundle::build(entries, parsed.executable.size());

    // Written to a temporary file beside the output and renamed into place:
    // a failure leaves no partial output.
    QSaveFile out(o.output);
    if (!out.open(QIODevice::WriteOnly))
        throw BrandFailure(QStringLiteral("cannot write %1: %2").arg(o.output, out.errorString()));
    const auto exe = parsed.executable;
    if (out.write(reinterpret_cast<const char *>(exe.data()), qint64(exe.size())) != qint64(exe.size()) ||
        out.write(bundle) != bundle.size())
        throw BrandFailure(QStringLiteral("cannot write %1: %2").arg(o.output, out.errorString()));
    out.setPermissions(QFile::permissions(o.input));
    if (!out.commit())
        throw BrandFailure(QStringLiteral("cannot write %1: %2").arg(o.output, out.errorString()));
    return 0;
}

} // namespace

int runBranding(const BrandOptions &o)
{
    switch (o.mode) {
    case BrandOptions::Mode::Help:
        std::printf("%s", qPrintable(BrandOptions::usage()));
        return 0;
    case BrandOptions::Mode::List:
        return list(o);
    case BrandOptions::Mode::Extract:
        return extract(o);
    case BrandOptions::Mode::Brand:
        return brand(o);
    }
    return 1;
}
