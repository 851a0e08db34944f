#include "Branding.h"

#include "ContentChecks.h"
#include "InputFile.h"
#include "OutputFile.h"
#include "TerminalText.h"
#include "core/ContentNames.h"
#include "core/MappedFile.h"
#include "core/ResourceBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using core::ResourceBundle::Entry;

namespace {

using core::ContentResource;
using core::kContentResources;

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

bool isContentSlot(const Entry &e)
{
    for (const auto &slot : kContentResources)
        if (e.type == slot.type && e.name == slot.name)
            return true;
    return false;
}

QString noBundle(const QString &path)
{
    return QStringLiteral("%1 has no resource bundle: it is not a zentravo executable, or `strip` removed its "
                          "resources (give build/zentravo or a copy made from it)")
        .arg(path);
}

std::span<const std::byte> bytesOf(const QByteArray &a)
{
    return std::as_bytes(std::span(a.constData(), static_cast<std::size_t>(a.size())));
}

core::ResourceBundle::Parsed parseExecutable(std::span<const std::byte> file, const QString &path)
{
    try {
        return core::ResourceBundle::parse(file);
    } catch (const core::BundleError &e) {
        throw BrandFailure(QStringLiteral("%1 has a damaged resource bundle (%2); use an unmodified zentravo executable, not one changed after it was made (strip, an editor, a cut-short copy)")
                               .arg(path, terminalText(e.message())));
    }
}

core::MappedFile mapExecutable(const QString &path)
{
    try {
        return core::MappedFile(path);
    } catch (const core::Error &e) {
        throw BrandFailure(e.message());
    }
}

int list(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file.bytes(), o.input);
    if (!parsed.present)
        throw BrandFailure(noBundle(o.input));
    std::printf("%-6s %-8s %-8s %10s  %s\n", "TYPE", "NAME", "LANGUAGE", "SIZE", "CONTENT");
    // Names and descriptions come from the bundle, which anyone may have
    // made: they reach the terminal with their control characters escaped.
    const auto shown = [](const std::string &bundleText) { return terminalText(bundleText).toUtf8(); };
    for (const auto &e : parsed.entries)
        std::printf("%-6s %-8s %-8u %10zu  %s\n", shown(e.type).constData(), shown(e.name).constData(),
                    unsigned(e.language), e.data.size(),
                    terminalText(describeContent(e.type, e.name, e.data)).toUtf8().constData());
    return 0;
}

const Entry *findSlot(const core::ResourceBundle::Parsed &parsed, const ContentResource &slot)
{
    for (const auto &e : parsed.entries)
        if (e.type == slot.type && e.name == slot.name)
            return &e;
    return nullptr;
}

int extract(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file.bytes(), o.input);
    if (!parsed.present)
        throw BrandFailure(noBundle(o.input));
    for (const auto &slot : kContentResources)
        if (!findSlot(parsed, slot))
            throw BrandFailure(QStringLiteral("%1 has no %2 resource %3; nothing was written")
                                   .arg(o.input, latin1(slot.type), latin1(slot.name)));
    if (!QDir().mkpath(o.extractDir))
        throw BrandFailure(QStringLiteral("cannot create the folder %1; choose another folder").arg(o.extractDir));
    for (const auto &slot : kContentResources) {
        const auto data = findSlot(parsed, slot)->data;
        OutputFile out(QDir(o.extractDir).filePath(latin1(slot.fileName)));
        if (!out.open() ||
            !out.write(reinterpret_cast<const char *>(data.data()), qint64(data.size())) ||
            !out.commit())
            throw BrandFailure(QStringLiteral("cannot write %1: %2")
                                   .arg(QDir(o.extractDir).filePath(latin1(slot.fileName)), out.errorString()));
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
    }
    // An output that is a symbolic link, dangling or not, is refused: writing
    // through it would replace or create whatever file it names.
    if (::lstat(outputName.constData(), &out) == 0) {
        if (S_ISLNK(out.st_mode))
            throw BrandFailure(QStringLiteral("the output %1 is a symbolic link; give the path of a new file, not a "
                                              "link, with -o")
                                   .arg(o.output));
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

    const InputFile photo(o.photo, QStringLiteral("photograph"), QStringLiteral("--photo"));
    const InputFile letter(o.letter, QStringLiteral("letter"), QStringLiteral("--letter"));
    const InputFile email(o.email, QStringLiteral("e-mail address file"), QStringLiteral("--email"));
    const InputFile recording(o.recording, QStringLiteral("recording"), QStringLiteral("--recording"));
    checkPhoto(o.photo, photo.bytes());
    checkLetter(o.letter, letter.bytes());
    checkEmail(o.email, email.bytes());
    checkRecording(o.recording, recording.bytes());

    const InputFile executable(o.input, QStringLiteral("executable"), QStringLiteral("EXECUTABLE"));
    const auto parsed = parseExecutable(executable.bytes(), o.input);
    if (!parsed.present && !o.init)
        throw BrandFailure(noBundle(o.input));

    // The four resources are replaced; any other entry of the bundle stays as
    // it was. Each entry's bytes are copied from the file they lie in.
    struct Source {
        int descriptor;
        std::size_t offset;
    };
    std::vector<Entry> entries = {
        {std::string(core::kPhotograph.type), std::string(core::kPhotograph.name), core::ResourceBundle::kLanguage,
         photo.bytes()},
        {std::string(core::kLetter.type), std::string(core::kLetter.name), core::ResourceBundle::kLanguage,
         letter.bytes()},
        {std::string(core::kEmailAddress.type), std::string(core::kEmailAddress.name),
         core::ResourceBundle::kLanguage, email.bytes()},
        {std::string(core::kRecording.type), std::string(core::kRecording.name), core::ResourceBundle::kLanguage,
         recording.bytes()},
    };
    std::vector<Source> sources = {{photo.descriptor(), 0}, {letter.descriptor(), 0}, {email.descriptor(), 0},
                                   {recording.descriptor(), 0}};
    for (const auto &e : parsed.entries) {
        if (isContentSlot(e))
            continue;
        entries.push_back(e);
        sources.push_back({executable.descriptor(), std::size_t(e.data.data() - executable.bytes().data())});
    }
    const QByteArray tail = core::ResourceBundle::directoryAndTrailer(entries, parsed.executable.size());

    // Written to a temporary file beside the output, synced and renamed into
    // place: a failure leaves no partial output (the temporary file goes
    // with `out`).
    OutputFile out(o.output);
    const auto writeFailure = [&](const QString &why) {
        return BrandFailure(QStringLiteral("cannot write %1: %2; choose another output path or free some space")
                                .arg(o.output, why));
    };
    if (!out.open())
        throw writeFailure(out.errorString());
    const int fd = out.handle();
    if (!appendRange(fd, executable.descriptor(), 0, parsed.executable))
        throw writeFailure(errnoText());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!appendRange(fd, sources[i].descriptor, sources[i].offset, entries[i].data))
            throw writeFailure(errnoText());
    if (!appendBytes(fd, bytesOf(tail)))
        throw writeFailure(errnoText());
    struct stat input {};
    if (::fstat(executable.descriptor(), &input) != 0)
        throw writeFailure(errnoText());
    if (!out.setPermissions(input.st_mode))
        throw writeFailure(out.errorString());
    if (!out.commit())
        throw writeFailure(out.errorString());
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
