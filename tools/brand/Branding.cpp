#include "Branding.h"

#include "ContentChecks.h"
#include "platform/MappedFile.h"
#include "platform/ResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

bool isContentSlot(const Entry &e)
{
    for (const auto &slot : kSlots)
        if (e.type == slot.type && e.name == slot.name)
            return true;
    return false;
}

QString noBundle(const QString &path)
{
    return QStringLiteral("%1 has no resource bundle: it is not a zentravo executable (give build/zentravo or a "
                          "copy made from it)")
        .arg(path);
}

QByteArray readInput(const QString &path, const char *what, const char *option)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BrandFailure(QStringLiteral("cannot read the %1 %2: %3; check the file given with %4")
                               .arg(QLatin1String(what), path, f.errorString(), QLatin1String(option)));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw BrandFailure(QStringLiteral("cannot read the %1 %2: %3").arg(QLatin1String(what), path, f.errorString()));
    return bytes;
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
        throw BrandFailure(QStringLiteral("%1 has a damaged resource bundle (%2); use an unmodified zentravo executable, not one changed after it was made (strip, an editor, a cut-short copy)")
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
        throw BrandFailure(noBundle(o.input));
    std::printf("%-6s %-8s %-8s %10s  %s\n", "TYPE", "NAME", "LANGUAGE", "SIZE", "CONTENT");
    for (const auto &e : parsed.entries)
        std::printf("%-6s %-8s %-8u %10zu  %s\n", e.type.c_str(), e.name.c_str(), unsigned(e.language), e.data.size(),
                    qPrintable(describeContent(e.type, e.name, e.data)));
    return 0;
}

const Entry *findSlot(const platform::ResourceBundle::Parsed &parsed, const ResourceSlot &slot)
{
    for (const auto &e : parsed.entries)
        if (e.type == slot.type && e.name == slot.name)
            return &e;
    return nullptr;
}

int extract(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file, o.input);
    if (!parsed.present)
        throw BrandFailure(noBundle(o.input));
    for (const auto &slot : kSlots)
        if (!findSlot(parsed, slot))
            throw BrandFailure(QStringLiteral("%1 has no %2 resource %3; nothing was written")
                                   .arg(o.input, QLatin1String(slot.type), QLatin1String(slot.name)));
    if (!QDir().mkpath(o.extractDir))
        throw BrandFailure(QStringLiteral("cannot create the folder %1; choose another folder").arg(o.extractDir));
    for (const auto &slot : kSlots) {
        const auto data = findSlot(parsed, slot)->data;
        QSaveFile out(QDir(o.extractDir).filePath(QLatin1String(slot.fileName)));
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(reinterpret_cast<const char *>(data.data()), qint64(data.size())) != qint64(data.size()) ||
            !out.commit())
            throw BrandFailure(QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
    }
    return 0;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Refuses an output that would replace the input or could not be written,
// before any input is read.
void checkOutputPath(const BrandOptions &o)
{
    const QByteArray inputName = QFile::encodeName(o.input), outputName = QFile::encodeName(o.output);
    struct stat in {}, out {};
    if (::stat(inputName.constData(), &in) != 0)
        throw BrandFailure(QStringLiteral("cannot read the executable %1: %2").arg(o.input, errnoText()));
    if (!S_ISREG(in.st_mode))
        throw BrandFailure(QStringLiteral("the executable %1 is not a regular file").arg(o.input));
    // stat follows symbolic links: a link to the input is the input.
    if (::stat(outputName.constData(), &out) == 0) {
        if (out.st_dev == in.st_dev && out.st_ino == in.st_ino)
            throw BrandFailure(QStringLiteral("the output %1 is the input executable %2; give the new copy another "
                                              "name with -o")
                                   .arg(o.output, o.input));
        if (S_ISDIR(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 is a folder; give a file name with -o, such as %2")
                                   .arg(o.output, QDir(o.output).filePath(QStringLiteral("zentravo-copy"))));
        if (!S_ISREG(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 exists and is not a regular file; give another name "
                                              "with -o")
                                   .arg(o.output));
    }
    const QString folder = QFileInfo(o.output).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    struct stat dir {};
    if (::stat(folderName.constData(), &dir) != 0)
        throw BrandFailure(QStringLiteral("the output folder %1 cannot be used: %2; create it first or choose "
                                          "another output path")
                               .arg(folder, errnoText()));
    if (!S_ISDIR(dir.st_mode))
        throw BrandFailure(QStringLiteral("the output folder %1 is not a folder; choose another output path")
                               .arg(folder));
    // access() also reports a read-only file system, for root as well.
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        throw BrandFailure(QStringLiteral("the output folder %1 is not writable (%2); choose another output path "
                                          "or make the folder writable")
                               .arg(folder, errnoText()));
}

int brand(const BrandOptions &o)
{
    checkOutputPath(o);

    const QByteArray photo = readInput(o.photo, "photograph", "--photo");
    const QByteArray letter = readInput(o.letter, "letter", "--letter");
    const QByteArray email = readInput(o.email, "e-mail address file", "--email");
    const QByteArray recording = readInput(o.recording, "recording", "--recording");
    checkPhoto(o.photo, bytesOf(photo));
    checkLetter(o.letter, bytesOf(letter));
    checkEmail(o.email, bytesOf(email));
    checkRecording(o.recording, bytesOf(recording));

    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file, o.input);
    if (!parsed.present && !o.init)
        throw BrandFailure(noBundle(o.input));

    // The four resources are replaced; any other entry of the bundle stays as it was.
    std::vector<Entry> entries = {
        {"JPEG", "MYJPEG", platform::ResourceBundle::kLanguage, bytesOf(photo)},
        {"TEXT", "MYTEXT", platform::ResourceBundle::kLanguage, bytesOf(letter)},
        {"TEXT", "MYEMAIL", platform::ResourceBundle::kLanguage, bytesOf(email)},
        {"MP3", "MYMP3", platform::ResourceBundle::kLanguage, bytesOf(recording)},
    };
    for (const auto &e : parsed.entries)
        if (!isContentSlot(e))
            entries.push_back(e);
    const QByteArray bundle = platform::ResourceBundle::build(entries, parsed.executable.size());

    // Written to a temporary file beside the output and renamed into place:
    // a failure leaves no partial output (the temporary file goes with `out`).
    QSaveFile out(o.output);
    const auto writeFailure = [&] {
        return BrandFailure(QStringLiteral("cannot write %1: %2; choose another output path or free some space")
                                .arg(o.output, out.errorString()));
    };
    if (!out.open(QIODevice::WriteOnly))
        throw writeFailure();
    const auto exe = parsed.executable;
    if (out.write(reinterpret_cast<const char *>(exe.data()), qint64(exe.size())) != qint64(exe.size()) ||
        out.write(bundle) != bundle.size())
        throw writeFailure();
    if (!out.setPermissions(QFile::permissions(o.input)))
        throw writeFailure();
    if (!out.commit())
        throw writeFailure();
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
