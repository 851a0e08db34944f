/*
 * Reads and writes the resource bundle. Reading starts at the end: the trailer gives the place of
 * the directory, the directory gives the place of each entry's data, and every offset is checked
 * before a span is cut from it. The entries returned are views, good only as long as the bytes
 * passed in. Writing runs the other way, summing data sizes into offsets and carrying one checksum
 * through data and directory, so both directions must agree on field order and widths.
 */
#include "ResourceBundle.h"

#include "Bytes.h"

#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace core::ResourceBundle {
namespace {

// Has no terminating zero, so sizeof gives the 8 bytes that are compared and written.
constexpr char kMagic[8] = {'Z', 'T', 'R', 'V', 'B', 'N', 'D', 'L'};
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kMaxEntries = 256;
constexpr std::size_t kMaxNameLength = 255;

// Passing an earlier result as crc continues that sum, so pieces taken in order give the same
// value as the whole run of bytes.
std::uint32_t crc32Of(std::span<const std::byte> bytes, uLong crc = crc32(0L, Z_NULL, 0))
{
    const auto *p = reinterpret_cast<const Bytef *>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        // zlib takes the length as a uInt, so a long span goes in pieces of at most 1 GiB: 2.5 GiB
        // makes three calls.
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        crc = crc32(crc, p, chunk);
        p += chunk;
        left -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

// Reads little-endian numbers and strings from a span, refusing to read past its end.
class Reader {
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    template <class T>
    T number()
    {
        need(sizeof(T));
        // The names before a number vary in length, so it may lie at any address;
        // qFromLittleEndian needs no alignment.
        const T value = qFromLittleEndian<T>(bytes_.data() + pos_);
        pos_ += sizeof(T);
        return value;
    }

    std::string text(std::size_t length)
    {
        need(length);
        std::string s(reinterpret_cast<const char *>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    void need(std::size_t n) const
    {
        // Compares with what is left, since pos_ + n could wrap around. pos_ moves only after this
        // test and so stays within the span: at position 8 of 10, a request for 4 exceeds the 2
        // left and throws.
        if (n > bytes_.size() - pos_)
            throw BundleError(QStringLiteral("its directory is cut short"));
    }
    std::span<const std::byte> bytes_;
    std::size_t pos_ = 0;
};

template <class T>
void put(QByteArray &out, T value)
{
    const qsizetype at = out.size();
    out.resize(at + qsizetype(sizeof(T)));
    qToLittleEndian<T>(value, out.data() + at);
}

bool endsInTrailer(std::span<const std::byte> bytes)
{
    return bytes.size() >= kTrailerSize && std::memcmp(bytes.last(kTrailerSize).data(), kMagic, sizeof kMagic) == 0;
}

} // namespace

std::vector<Entry> parseBundle(std::span<const std::byte> bytes)
{
    if (!endsInTrailer(bytes))
        throw BundleError(QStringLiteral("it has no trailer"));
    // The fields must be read in the order they were written; the two reads without a result step
    // over the zero fields.
    Reader t(bytes.last(kTrailerSize).subspan(sizeof kMagic));
    const auto version = t.number<std::uint32_t>();
    t.number<std::uint32_t>();
    t.number<std::uint64_t>();
    const auto directoryOffset = t.number<std::uint64_t>();
    const auto directorySize = t.number<std::uint64_t>();
    const auto checksum = t.number<std::uint32_t>();

    if (version != kVersion)
        throw BundleError(QStringLiteral("its format version %1 is not known").arg(version));
    const auto bundle = bytes.first(bytes.size() - kTrailerSize);
    // The directory must end exactly where the trailer begins: with 1000 bytes before the trailer
    // and an offset of 900, only a size of 100 passes. The first test keeps the subtraction from
    // wrapping.
    if (directoryOffset > bundle.size() || directorySize != bundle.size() - directoryOffset)
        throw BundleError(QStringLiteral("its directory lies outside the bundle"));
    if (crc32Of(bundle) != checksum)
        throw BundleError(QStringLiteral("its checksum does not match"));

    std::vector<Entry> entries;
    Reader d(bundle.subspan(directoryOffset));
    const auto count = d.number<std::uint32_t>();
    if (count > kMaxEntries)
        throw BundleError(QStringLiteral("it claims %1 entries").arg(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry e;
        // The inner call runs first, so the length is consumed before the text it measures.
        e.type = d.text(d.number<std::uint16_t>());
        e.name = d.text(d.number<std::uint16_t>());
        e.language = d.number<std::uint16_t>();
        d.number<std::uint16_t>();
        const auto offset = d.number<std::uint64_t>();
        const auto size = d.number<std::uint64_t>();
        if (e.type.empty() || e.name.empty())
            throw BundleError(QStringLiteral("an entry has no name"));
        // Data must end at or before the directory. With the directory at 1000 and an offset of
        // 900, a size of 100 passes and 101 throws; subtracting avoids the overflow that offset +
        // size could have.
        if (offset > directoryOffset || size > directoryOffset - offset)
            throw BundleError(QStringLiteral("the data of %1 lies outside the bundle")
                                  .arg(QString::fromStdString(e.name)));
        e.data = bundle.subspan(offset, size);
        entries.push_back(std::move(e));
    }
    if (!d.atEnd())
        throw BundleError(QStringLiteral("its directory has bytes left over"));
    return entries;
}

Parsed parse(std::span<const std::byte> file)
{
    Parsed parsed;
    parsed.section = Elf::findSection(file, kSectionName);
    if (!parsed.section) {
        // A version 1 trailer at the end of the file.
        if (endsInTrailer(file)) {
            // An old bundle is only flagged: present stays false and no entries are read.
            Reader t(file.last(kTrailerSize).subspan(sizeof kMagic));
            parsed.oldTrailer = t.number<std::uint32_t>() == 1;
        }
        return parsed;
    }
    const auto bytes = file.subspan(parsed.section->offset, parsed.section->size);
    // The section is still reported to the caller, with present false and no entries.
    if (!endsInTrailer(bytes))
        return parsed;
    parsed.present = true;
    parsed.entries = parseBundle(bytes);
    return parsed;
}

QByteArray build(const std::vector<Entry> &entries)
{
    // The data goes out in entry order without gaps, which is what the offsets in
    // directoryAndTrailer() assume.
    QByteArray out;
    for (const auto &e : entries)
        out.append(reinterpret_cast<const char *>(e.data.data()), static_cast<qsizetype>(e.data.size()));
    out.append(directoryAndTrailer(entries));
    return out;
}

QByteArray directoryAndTrailer(const std::vector<Entry> &entries)
{
    if (entries.size() > kMaxEntries)
        throw BundleError(QStringLiteral("too many entries"));
    std::vector<std::uint64_t> offsets;
    std::uint64_t dataSize = 0;
    std::uint32_t checksum = crc32Of({});
    for (const auto &e : entries) {
        if (e.type.empty() || e.name.empty() || e.type.size() > kMaxNameLength || e.name.size() > kMaxNameLength)
            throw BundleError(QStringLiteral("a type or resource name is empty or too long"));
        // Each offset is the sum of the sizes before it: entries of 10 and 5 bytes get 0 and 10,
        // and the directory starts at 15.
        offsets.push_back(dataSize);
        dataSize += e.data.size();
        checksum = crc32Of(e.data, checksum);
    }
    const auto directoryOffset = dataSize;
    QByteArray out;
    put<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto &e = entries[i];
        put<std::uint16_t>(out, static_cast<std::uint16_t>(e.type.size()));
        out.append(e.type.data(), static_cast<qsizetype>(e.type.size()));
        put<std::uint16_t>(out, static_cast<std::uint16_t>(e.name.size()));
        out.append(e.name.data(), static_cast<qsizetype>(e.name.size()));
        put<std::uint16_t>(out, e.language);
        put<std::uint16_t>(out, 0);
        put<std::uint64_t>(out, offsets[i]);
        put<std::uint64_t>(out, e.data.size());
    }
    const auto directorySize = static_cast<std::uint64_t>(out.size());
    // At this point out holds the directory alone. Its size and checksum must be taken before the
    // trailer is appended, because the reader sums only the bytes ahead of the trailer.
    checksum = crc32Of(bytesOf(out), checksum);
    out.append(kMagic, sizeof kMagic);
    put<std::uint32_t>(out, kVersion);
    put<std::uint32_t>(out, 0);
    put<std::uint64_t>(out, 0);
    put<std::uint64_t>(out, directoryOffset);
    put<std::uint64_t>(out, directorySize);
    put<std::uint32_t>(out, checksum);
    put<std::uint32_t>(out, 0);
    return out;
}

} // namespace core::ResourceBundle
