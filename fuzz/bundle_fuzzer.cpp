// ResourceBundle::parse on arbitrary bytes. A random trailer almost never
// carries the right checksum, so each input is parsed twice: as it is, and
// with the checksum field set to what the bundle's bytes give, which lets
// the fuzzer reach the directory. Every entry parse() hands out must lie
// inside the bundle, and what build() writes from those entries must parse
// back to the same entries.
#include "core/ResourceBundle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

using namespace core;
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

std::uint64_t readU64(const std::uint8_t *p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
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
        check(parsed.executable.size() == file.size() && parsed.entries.empty());
        return;
    }
    check(parsed.executable.data() == file.data());
    check(parsed.executable.size() + ResourceBundle::kTrailerSize <= file.size());
    const auto bundle = file.subspan(parsed.executable.size(), file.size() - parsed.executable.size()
                                                                   - ResourceBundle::kTrailerSize);
    for (const auto &e : parsed.entries) {
        check(!e.type.empty() && !e.name.empty());
        check(inside(e.data, bundle));
    }

    // The entries written again make a bundle that reads back the same.
    std::vector<ResourceBundle::Entry> entries;
    for (const auto &e : parsed.entries)
        if (e.type.size() <= 255 && e.name.size() <= 255)
            entries.push_back(e);
    const QByteArray again = ResourceBundle::build(entries, 0);
    const auto reparsed = ResourceBundle::parse(
        std::as_bytes(std::span(again.constData(), static_cast<std::size_t>(again.size()))));
    check(reparsed.present && reparsed.executable.empty() && reparsed.entries.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto &a = entries[i];
        const auto &b = reparsed.entries[i];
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
    if (size < kTrailer || std::memcmp(data + size - kTrailer, "ZTRVBNDL", 8) != 0)
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    std::uint8_t *trailer = copy.data() + size - kTrailer;
    const std::uint64_t bundleOffset = readU64(trailer + 16);
    if (bundleOffset > size - kTrailer)
        return 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, copy.data() + bundleOffset, static_cast<uInt>(size - kTrailer - bundleOffset));
    for (int i = 0; i < 4; ++i)
        trailer[40 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    parseAndCheck(std::as_bytes(std::span(copy.data(), copy.size())));
    return 0;
}
