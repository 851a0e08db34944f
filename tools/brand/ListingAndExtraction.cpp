/*
 * Lists the resources in an executable's bundle, or writes its content files to a folder. Both
 * commands map the executable, parse it and require a bundle before they go on; the parsed entries
 * point into the mapping, so `file` has to live until the function ends. Extraction looks up every
 * slot before it creates anything, then writes each file through an OutputFile of its own.
 */
#include "ListingAndExtraction.h"

#include "ContentChecks.h"
#include "ExecutableBranding.h"
#include "OutputFile.h"
#include "TerminalText.h"
#include "core/ContentNames.h"
#include "core/FileNameEncoding.h"
#include "core/MappedFile.h"
#include "core/ResourceBundle.h"

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace brand {

namespace {

using core::ContentResource;
using core::kContentResources;
using core::ResourceBundle::Entry;

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

core::MappedFile mapExecutable(const QString &path)
{
    // Borrows the wording of FileReadError for a BrandFailure, so a refusal here and a failed read
    // below give messages of the same form.
    const auto failure = [&](const QString &reason) {
        return BrandFailure(core::FileReadError(terminalText(path), reason).message());
    };
    // Looked at before it is opened: opening a device may act on it.
    struct stat info {};
    // A failing stat is not reported here; it is left to MappedFile, whose error is caught below.
    if (::stat(core::encodeFileName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        throw failure(QStringLiteral("it is not a regular file"));
    try {
        return core::MappedFile(path);
    } catch (const core::FileReadError &e) {
        throw failure(e.reason());
    }
}

// Makes the folder and those it lies in, as `mkdir -p` does; true when it
// is there (a link to a folder counts), false with errno set when not.
bool makeFolders(const QString &folder)
{
    const QByteArray path = core::encodeFileName(folder);
    // The search starts at 1 to skip a leading slash. For "/a/b" the first slash found is at 2,
    // which makes "/a"; the next search finds none, so the whole path is made and the loop ends.
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        // An existing name is passed over even if it is a plain file; the stat after the loop
        // settles whether the last one is a folder.
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return false;
        if (end < 0)
            break;
    }
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        // stat succeeded, so errno has to be set by hand for the caller.
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// Returns the first entry of that type and name, whatever its language, or null. The pointer leads
// into `parsed` and is valid only as long as that is.
const Entry *findSlot(const core::ResourceBundle::Parsed &parsed, const ContentResource &slot)
{
    for (const auto &e : parsed.entries)
        if (e.type == slot.type && e.name == slot.name)
            return &e;
    return nullptr;
}

} // namespace

int listResources(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file.bytes(), o.input);
    requireBundle(parsed, o.input, false);
    std::printf("%-6s %-8s %-8s %10s  %s\n", "TYPE", "NAME", "LANGUAGE", "SIZE", "CONTENT");
    // Names and descriptions come from the bundle, which anyone may have
    // made: they reach the terminal with their control characters escaped.
    const auto shown = [](const std::string &bundleText) { return terminalText(bundleText).toUtf8(); };
    // The pointers from constData() belong to temporaries, which live until the printf statement
    // is complete.
    for (const auto &e : parsed.entries)
        std::printf("%-6s %-8s %-8u %10zu  %s\n", shown(e.type).constData(), shown(e.name).constData(),
                    unsigned(e.language), e.data.size(),
                    terminalText(describeContent(e.type, e.name, e.data)).toUtf8().constData());
    return 0;
}

int extractContent(const BrandOptions &o)
{
    const auto file = mapExecutable(o.input);
    const auto parsed = parseExecutable(file.bytes(), o.input);
    requireBundle(parsed, o.input, false);
    // A separate pass before the folder is made, so a bundle that lacks one of the slots leaves
    // nothing behind.
    for (const auto &slot : kContentResources)
        if (!findSlot(parsed, slot))
            throw BrandFailure(QStringLiteral("%1 has no %2 resource %3; nothing was written")
                                   .arg(terminalText(o.input), latin1(slot.type), latin1(slot.name)));
    if (!makeFolders(o.extractDir))
        throw BrandFailure(QStringLiteral("cannot create the folder %1; choose another folder").arg(terminalText(o.extractDir)));
    for (const auto &slot : kContentResources) {
        // Not null: the pass above found each of these slots in the same `parsed`.
        const auto data = findSlot(parsed, slot)->data;
        const QString path = QDir(o.extractDir).filePath(latin1(slot.fileName));
        OutputFile out(path);
        // Each file is committed before the next is begun, so when a later one fails, those
        // already written stay in the folder.
        if (!out.open() || !out.write(data) || !out.commit())
            throw BrandFailure(QStringLiteral("cannot write %1: %2").arg(terminalText(path), out.errorString()));
    }
    return 0;
}

} // namespace brand
