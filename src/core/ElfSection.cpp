#include "ElfSection.h"

#include "ResourceBundle.h"

#include <algorithm>
#include <cstring>

namespace core::Elf {
namespace {

constexpr std::uint32_t kProgbits = 1;       // SHT_PROGBITS
constexpr std::uint64_t kAllocated = 0x2;    // SHF_ALLOC
constexpr std::uint16_t kExtendedIndex = 0xffff;  // SHN_XINDEX
constexpr std::uint64_t kMaxSections = 1u << 16;

template <class T>
T number(std::span<const std::byte> bytes, std::size_t at)
{
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(std::to_integer<std::uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

template <class T>
void setNumber(std::span<std::byte> bytes, std::size_t at, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[at + i] = static_cast<std::byte>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff);
}

bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t total)
{
    return offset <= total && size <= total - offset;
}

} // namespace

bool isElf64(std::span<const std::byte> file)
{
    // "\x7fELF", class 2 (64-bit), data 1 (little-endian)
    return file.size() >= 64 && std::memcmp(file.data(), "\x7f" "ELF\x02\x01", 6) == 0;
}

std::optional<Section> findSection(std::span<const std::byte> file, std::string_view name)
{
    if (!isElf64(file))
        return std::nullopt;
    const auto tableOffset = number<std::uint64_t>(file, 40);
    const auto entrySize = number<std::uint16_t>(file, 58);
    std::uint64_t count = number<std::uint16_t>(file, 60);
    std::uint32_t namesIndex = number<std::uint16_t>(file, 62);
    if (tableOffset == 0)
        return std::nullopt;
    if (entrySize != kSectionHeaderSize || !fits(tableOffset, kSectionHeaderSize, file.size()))
        throw BundleError(QStringLiteral("its section headers lie outside the file"));
    const auto header = [&](std::uint64_t i) { return file.subspan(tableOffset + i * kSectionHeaderSize, kSectionHeaderSize); };
    // Files with many sections keep the count and the names' index in the
    // first header.
    if (count == 0)
        count = number<std::uint64_t>(header(0), 32);
    if (namesIndex == kExtendedIndex)
        namesIndex = number<std::uint32_t>(header(0), 40);
    if (count > kMaxSections || !fits(tableOffset, count * kSectionHeaderSize, file.size()) || namesIndex >= count)
        throw BundleError(QStringLiteral("its section headers lie outside the file"));

    const auto names = header(namesIndex);
    const auto namesOffset = number<std::uint64_t>(names, 24), namesSize = number<std::uint64_t>(names, 32);
    if (!fits(namesOffset, namesSize, file.size()))
        throw BundleError(QStringLiteral("its section names lie outside the file"));
    const auto nameTable = file.subspan(namesOffset, namesSize);

    for (std::uint64_t i = 1; i < count; ++i) {
        const auto h = header(i);
        const auto nameAt = number<std::uint32_t>(h, 0);
        if (nameAt >= nameTable.size() || nameTable.size() - nameAt < name.size() + 1 ||
            std::memcmp(nameTable.data() + nameAt, name.data(), name.size()) != 0 ||
            nameTable[nameAt + name.size()] != std::byte{0})
            continue;
        Section s;
        s.offset = number<std::uint64_t>(h, 24);
        s.size = number<std::uint64_t>(h, 32);
        s.alignment = std::max<std::uint64_t>(number<std::uint64_t>(h, 48), 1);
        s.headerOffset = tableOffset + i * kSectionHeaderSize;
        if (number<std::uint32_t>(h, 4) != kProgbits || (number<std::uint64_t>(h, 8) & kAllocated) != 0)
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
    std::array<std::byte, kSectionHeaderSize> moved;
    std::memcpy(moved.data(), header.data(), kSectionHeaderSize);
    setNumber<std::uint64_t>(moved, 24, offset);
    setNumber<std::uint64_t>(moved, 32, size);
    return moved;
}

} // namespace core::Elf
