#pragma once

#include "Error.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace core {

class BundleError : public Error {
public:
    explicit BundleError(const QString &message) : Error(message, "EBundleError") {}
};

// The resource bundle at the end of an executable file:
//
//   [executable][data of every entry][directory][trailer]
//
// directory: u32 entry count, then per entry: u16 type length, type bytes,
//            u16 name length, name bytes, u16 language, u16 code page,
//            u64 offset of the data from the bundle's start, u64 size
// trailer:   "ZTRVBNDL", u32 format version (1), u32 zero,
//            u64 file offset of the bundle, u64 directory offset from the
//            bundle's start, u64 directory size, u32 CRC-32 of the bundle
//            bytes before the trailer, u32 zero
// All numbers are little-endian. The checksum lets a damaged bundle be told
// apart from a good one before any of its bytes are used.
namespace ResourceBundle {

constexpr std::uint16_t kLanguage = 1054;
constexpr std::size_t kTrailerSize = 48;

struct Entry {
    std::string type;
    std::string name;
    std::uint16_t language = kLanguage;
    std::span<const std::byte> data;
};

struct Parsed {
    bool present = false;                    // the file ends in a bundle trailer
    std::span<const std::byte> executable;   // the bytes before the bundle (the whole file when absent)
    std::vector<Entry> entries;              // views into the file's bytes
};

// Reads the bundle at the end of a file. A file without a trailer gives
// present == false; a trailer whose bundle does not check out throws
// BundleError naming what is wrong.
Parsed parse(std::span<const std::byte> file);

// The bundle bytes (entries, directory, trailer) to append to an executable
// of the given size.
QByteArray build(const std::vector<Entry> &entries, std::uint64_t executableSize);

// The same bundle for a caller that writes the entries' data itself, each
// entry's bytes in order right after the executable: what follows them (the
// directory and the trailer, whose checksum covers the data as well).
QByteArray directoryAndTrailer(const std::vector<Entry> &entries, std::uint64_t executableSize);

} // namespace ResourceBundle
} // namespace core
