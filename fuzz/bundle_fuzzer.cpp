// ResourceBundle::parse on arbitrary bytes: an ELF file's section headers,
// then the bundle in its ".zentravo_bundle" section. A random trailer almost
// never carries the right checksum, so each input is parsed twice: as it is,
// and with the checksum field set to what the bundle's bytes give, which
// lets the fuzzer reach the directory. Every entry parse() hands out must lie
// inside the section, and what build() writes from those entries must parse
// back to the same entries.
#include "core/ResourceBundle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>
#include <zlib.h>

using namespace core;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool inside(std::span<const std::byte> part, std::span<const std::byte> whole)
{
    return part.empty()
        || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void parseAndCheck(std::span<const std::byte> file)
{
    ResourceBundle::Parsed parsed;
    try {
        parsed = ResourceBundle::parse(file);
    } catch (const BundleError &) {
        return;
    }
    if (!parsed.present) {
        check(parsed.entries.empty());
        return;
    }
    check(parsed.section.has_value());
    check(parsed.section->offset <= file.size() && parsed.section->size <= file.size() - parsed.section->offset);
    check(parsed.section->size >= ResourceBundle::kTrailerSize);
    const auto bundle = file.subspan(parsed.section->offset, parsed.section->size - ResourceBundle::kTrailerSize);
    for (const auto &e : parsed.entries) {
        check(!e.type.empty() && !e.name.empty());
        check(inside(e.data, bundle));
    }

    // The entries written again make a bundle that reads back the same.
    std::vector<ResourceBundle::Entry> entries;
    for (const auto &e : parsed.entries)
        if (e.type.size() <= 255 && e.name.size() <= 255)
            entries.push_back(e);
    const QByteArray again = ResourceBundle::build(entries);
    const auto reparsed = ResourceBundle::parseBundle(
        std::as_bytes(std::span(again.constData(), static_cast<std::size_t>(again.size()))));
    check(reparsed.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto &a = entries[i];
        const auto &b = reparsed[i];
        check(a.type == b.type && a.name == b.name && a.language == b.language);
        check(a.data.size() == b.data.size()
              && (a.data.empty() || std::memcmp(a.data.data(), b.data.data(), a.data.size()) == 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    parseAndCheck(std::as_bytes(std::span(data, size)));

    // The same bytes with a checksum that matches.
    constexpr std::size_t kTrailer = ResourceBundle::kTrailerSize;
    std::optional<Elf::Section> section;
    try {
        section = Elf::findSection(std::as_bytes(std::span(data, size)), ResourceBundle::kSectionName);
    } catch (const BundleError &) {
        return 0;
    }
    if (!section || section->size < kTrailer ||
        std::memcmp(data + section->offset + section->size - kTrailer, "ZTRVBNDL", 8) != 0)
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    std::uint8_t *trailer = copy.data() + section->offset + section->size - kTrailer;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, copy.data() + section->offset, static_cast<uInt>(section->size - kTrailer));
    for (int i = 0; i < 4; ++i)
        trailer[40 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    parseAndCheck(std::as_bytes(std::span(copy.data(), copy.size())));
    return 0;
}
