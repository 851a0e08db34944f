#include "ExecutableBranding.h"

#include "ContentInputs.h"
#include "InputFile.h"
#include "Interruption.h"
#include "OutputFile.h"
#include "OutputPath.h"
#include "TerminalText.h"
#include "core/Bytes.h"
#include "core/ContentNames.h"
#include "core/FileReplacement.h"
#include "core/Files.h"
#include "core/MappedFile.h"
#include "core/ResourceBundle.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace brand {

using core::bytesOf;

using core::ResourceBundle::Entry;

namespace {

using core::ContentResource;
using core::kContentResources;

// Type and name decide alone; the language is not compared, so an entry of a content slot in
// another language is left out of the copy as well.
bool isContentSlot(const Entry &e)
{
    for (const auto &slot : kContentResources)
        if (e.type == slot.type && e.name == slot.name)
            return true;
    return false;
}

QString noBundle(const QString &path, const core::ResourceBundle::Parsed &parsed)
{
    // This case comes first because such a file did come from the tool, and the general message
    // below would wrongly say that it is not a zentravo executable.
    if (parsed.oldTrailer)
        return QStringLiteral("%1 carries its resources after its ELF data, as copies made by an older zentravo-brand "
                              "did; this version keeps them in the executable's own section: brand the zentravo "
                              "executable of this version's package or build instead")
            .arg(terminalText(path));
    return QStringLiteral("%1 has no resource bundle: it is not a zentravo executable (give /usr/bin/zentravo, "
                          "build/zentravo or a copy made from it)")
        .arg(terminalText(path));
}

} // namespace

core::ResourceBundle::Parsed parseExecutable(std::span<const std::byte> file, const QString &path)
{
    try {
        return core::ResourceBundle::parse(file);
    } catch (const core::BundleError &e) {
        throw BrandFailure(QStringLiteral("%1 has a damaged resource bundle (%2); use an unmodified zentravo executable, not one changed after it was made (strip, an editor, a cut-short copy)")
                               .arg(terminalText(path), terminalText(e.message())));
    }
}

void requireBundle(const core::ResourceBundle::Parsed &parsed, const QString &path, bool init)
{
    // A missing section is refused even with `init`, as there is no header that could point at a
    // new bundle. A section without a bundle passes only with `init`. After this returns,
    // parsed.section may be dereferenced.
    if (!parsed.section || (!parsed.present && !init))
        throw BrandFailure(noBundle(path, parsed));
}

void writeBrandedExecutable(const ContentInputs &content, const core::MappedFile &executable,
                            const core::ResourceBundle::Parsed &parsed, const QString &path, bool init, int fd)
{
    const core::MappedFile &photo = content.photo, &letter = content.letter, &email = content.email,
                    &recording = content.recording;
    // brandExecutable has asked this already, but the next line dereferences parsed.section, so
    // the function does not rely on its caller for it.
    requireBundle(parsed, path, init);
    const auto &section = *parsed.section;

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
    // sources[i] tells where the bytes of entries[i] lie, so the two vectors must grow together
    // and keep the same order. The content files are used whole, hence offset 0.
    std::vector<Source> sources = {{photo.descriptor(), 0}, {letter.descriptor(), 0}, {email.descriptor(), 0},
                                   {recording.descriptor(), 0}};
    std::uint64_t bundleSize = 0;
    for (const auto &e : parsed.entries) {
        if (isContentSlot(e))
            continue;
        entries.push_back(e);
        // The entry's data is a view into the executable's mapping, so its distance from the start
        // of the mapping is its offset in the file.
        sources.push_back({executable.descriptor(), std::size_t(e.data.data() - executable.bytes().data())});
    }
    // Made only once the list is complete. The data is written below in the order of this same
    // list, which must not change in between.
    const QByteArray tail = core::ResourceBundle::directoryAndTrailer(entries);
    for (const auto &e : entries)
        bundleSize += e.data.size();
    // The section covers the data and the directory together: entries of 100, 20, 15 and 500 bytes
    // with a tail of 200 give 835. Padding is not part of it.
    bundleSize += std::uint64_t(tail.size());

    // The new bundle goes at the end of the file and the section's header
    // points at it; every other byte stays. A bundle that already lies at the
    // end (one this tool wrote) is replaced there, so a copy of a copy does
    // not grow.
    const auto file = executable.bytes();
    // `keep` is how much of the old file is carried over. In a file of 10000 bytes, a section at
    // 8000 with 2000 bytes reaches the end, so 8000 are kept; one at 3000 with 500 bytes does not,
    // so all 10000 are kept, the old bundle among them.
    std::uint64_t keep = file.size();
    if (section.offset + section.size == file.size() && section.size > 0)
        keep = section.offset;
    // The header is rewritten at its old offset, so it must lie wholly within the kept bytes. This
    // also keeps the unsigned `keep - afterHeader` below from wrapping around to a huge length.
    if (section.headerOffset + core::Elf::kSectionHeaderSize > keep)
        throw BrandFailure(QStringLiteral("%1 has a damaged resource bundle (its section header lies inside the "
                                          "bundle); use an unmodified zentravo executable")
                               .arg(terminalText(path)));
    // Rounds the bundle's start up to the section's alignment. With keep 1003 and alignment 8 the
    // remainder is 3 and the padding 5, so the bundle starts at 1008; with keep 1000 the outer
    // remainder turns 8 into 0.
    const std::uint64_t padding = (section.alignment - keep % section.alignment) % section.alignment;
    const auto header = core::Elf::movedHeader(
        file.subspan(section.headerOffset).first<core::Elf::kSectionHeaderSize>(), keep + padding, bundleSize);

    const std::size_t afterHeader = section.headerOffset + core::Elf::kSectionHeaderSize;
    // Each call appends at the current end of the output, so the order here is the layout of the
    // file. The header has the same size as the one it replaces, which leaves the bytes after it
    // at their old offsets.
    if (!appendRange(fd, executable.descriptor(), 0, file.first(section.headerOffset)) ||
        !core::writeAll(fd, header) ||
        !appendRange(fd, executable.descriptor(), afterHeader, file.subspan(afterHeader, keep - afterHeader)) ||
        !core::writeAll(fd, bytesOf(QByteArray(qsizetype(padding), '\0'))))
        throw WriteError(errno);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!appendRange(fd, sources[i].descriptor, sources[i].offset, entries[i].data))
            throw WriteError(errno);
    if (!core::writeAll(fd, bytesOf(tail)))
        throw WriteError(errno);
}

int brandExecutable(const BrandOptions &o)
{
    checkOutputPath(o.input, o.output, QStringLiteral("executable"));

    const ContentInputs content(o);
    const auto executable = mapInput(o.input, QStringLiteral("executable"), QStringLiteral("EXECUTABLE"));
    const auto parsed = parseExecutable(executable.bytes(), o.input);
    requireBundle(parsed, o.input, o.init);

    // Made before the output, it goes after it: a signal ends the run
    // through the output's destructor, which removes the temporary file.
    Interruption interruption;
    // Written to a temporary file beside the output, synced and renamed into
    // place: a failure leaves no partial output (the temporary file goes
    // with `out`).
    OutputFile out(o.output);
    const auto writeFailure = [&](const QString &why) {
        return BrandFailure(QStringLiteral("cannot write %1: %2; choose another output path or free some space")
                                .arg(terminalText(o.output), why));
    };
    if (!out.open())
        throw writeFailure(out.errorString());
    try {
        writeBrandedExecutable(content, executable, parsed, o.input, o.init, out.handle());
    } catch (const WriteError &e) {
        throw writeFailure(core::systemErrorText(e.error));
    }
    struct stat input {};
    if (::fstat(executable.descriptor(), &input) != 0)
        throw writeFailure(core::systemErrorText(errno));
    if (!out.setPermissions(input.st_mode))
        throw writeFailure(out.errorString());
    interruption.check();
    if (!out.commit())
        throw writeFailure(out.errorString());
    interruption.committed();
    return 0;
}

} // namespace brand
