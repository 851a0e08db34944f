/*
 * Finds a named section in an ELF file held in memory and builds altered copies of section
 * headers. findSection checks the identification, the header table and the name table in that
 * order, then walks the headers. Each range taken from the file goes through fits before it is
 * used, because read does no bounds check of its own.
 */
#include "ElfSection.h"

#include "ResourceBundle.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <elf.h>

namespace core::Elf {
namespace {

static_assert(sizeof(Elf64_Shdr) == kSectionHeaderSize);
// Bounds the header table to 65536 * 64 bytes, 4 MiB, so multiplying a count by the header size
// cannot overflow.
constexpr std::uint64_t kMaxSections = 1u << 16;

// A structure of the file's, copied out of it (the file's bytes need not be
// aligned for it); its fields stay in the file's byte order.
template <class T>
T read(std::span<const std::byte> bytes, std::size_t at)
{
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A field as a number of this machine: the file is little-endian.
template <class T>
T le(T field)
{
    return qFromLittleEndian(field);
}

bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t total)
{
    // Subtracts rather than computing offset + size, which could wrap round. With a total of 100,
    // offset 90 and size 20 fail because 20 exceeds the 10 bytes left; the first test keeps the
    // subtraction from going below zero.
    return offset <= total && size <= total - offset;
}

} // namespace

bool isElf64(std::span<const std::byte> file)
{
    // Asks for the whole ELF header, not just the identification bytes, so findSection can read it
    // without another size check.
    if (file.size() < sizeof(Elf64_Ehdr))
        return false;
    const auto *ident = reinterpret_cast<const unsigned char *>(file.data());
    return std::memcmp(ident, ELFMAG, SELFMAG) == 0 && ident[EI_CLASS] == ELFCLASS64 &&
           ident[EI_DATA] == ELFDATA2LSB;
}

std::optional<Section> findSection(std::span<const std::byte> file, std::string_view name)
{
    if (!isElf64(file))
        return std::nullopt;
    const auto elf = read<Elf64_Ehdr>(file, 0);
    const std::uint64_t tableOffset = le(elf.e_shoff);
    std::uint64_t count = le(elf.e_shnum);
    std::uint32_t namesIndex = le(elf.e_shstrndx);
    // A zero offset is how ELF says there is no section header table, so this counts as an absent
    // section and not as damage.
    if (tableOffset == 0)
        return std::nullopt;
    // Only the first header is checked for now: the real count may have to be read from it before
    // the whole table can be measured.
    if (le(elf.e_shentsize) != kSectionHeaderSize || !fits(tableOffset, kSectionHeaderSize, file.size()))
        throw BundleError(QStringLiteral("its section headers lie outside the file"));
    const auto header = [&](std::uint64_t i) { return read<Elf64_Shdr>(file, tableOffset + i * kSectionHeaderSize); };
    // Files with many sections keep the count and the names' index in the
    // first header.
    if (count == 0)
        count = le(header(0).sh_size);
    if (namesIndex == SHN_XINDEX)
        namesIndex = le(header(0).sh_link);
    // The limit is tested before the multiplication it protects. A count still zero is refused as
    // well, since no index is below it.
    if (count > kMaxSections || !fits(tableOffset, count * kSectionHeaderSize, file.size()) || namesIndex >= count)
        throw BundleError(QStringLiteral("its section headers lie outside the file"));

    const auto names = header(namesIndex);
    const std::uint64_t namesOffset = le(names.sh_offset), namesSize = le(names.sh_size);
    if (!fits(namesOffset, namesSize, file.size()))
        throw BundleError(QStringLiteral("its section names lie outside the file"));
    const auto nameTable = file.subspan(namesOffset, namesSize);

    // Header 0 is reserved by ELF and describes no section. The first match wins.
    for (std::uint64_t i = 1; i < count; ++i) {
        const auto h = header(i);
        const std::uint32_t nameAt = le(h.sh_name);
        // The room for the name and its closing zero is checked before any byte is compared: a
        // five-character name needs six bytes from nameAt. The zero is compared too, so a longer
        // name that merely begins with the wanted one does not match.
        if (nameAt >= nameTable.size() || nameTable.size() - nameAt < name.size() + 1 ||
            std::memcmp(nameTable.data() + nameAt, name.data(), name.size()) != 0 ||
            nameTable[nameAt + name.size()] != std::byte{0})
            continue;
        Section s;
        s.offset = le(h.sh_offset);
        s.size = le(h.sh_size);
        // ELF uses both 0 and 1 for no alignment demand; raising 0 to 1 means the result is never
        // zero.
        s.alignment = std::max<std::uint64_t>(le(h.sh_addralign), 1);
        s.headerOffset = tableOffset + i * kSectionHeaderSize;
        if (le(h.sh_type) != SHT_PROGBITS || (le(h.sh_flags) & SHF_ALLOC) != 0)
            throw BundleError(QStringLiteral("its section %1 is not a plain data section")
                                  .arg(QString::fromLatin1(name.data(), qsizetype(name.size()))));
        if (!fits(s.offset, s.size, file.size()))
            throw BundleError(QStringLiteral("its section %1 lies outside the file")
                                  .arg(QString::fromLatin1(name.data(), qsizetype(name.size()))));
        return s;
    }
    return std::nullopt;
}

std::array<std::byte, kSectionHeaderSize> movedHeader(std::span<const std::byte, kSectionHeaderSize> header,
                                                      std::uint64_t offset, std::uint64_t size)
{
    // The other fields are never converted, so they keep the exact bytes they had.
    auto moved = read<Elf64_Shdr>(header, 0);
    moved.sh_offset = qToLittleEndian<Elf64_Off>(offset);
    moved.sh_size = qToLittleEndian<Elf64_Xword>(size);
    std::array<std::byte, kSectionHeaderSize> bytes;
    std::memcpy(bytes.data(), &moved, kSectionHeaderSize);
    return bytes;
}

} // namespace core::Elf
