#pragma once

#include "ElfSection.h"
#include "Error.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class BundleError : public Error {
public:
    using Error::Error;
};

// The resource bundle: the contents of the executable's own ELF section
// ".zentravo_bundle", a plain data section that is not loaded into memory and
// that `strip` keeps. The program finds it through its section headers.
//
//   [data of every entry][directory][trailer]
//
// directory: u32 entry count, then per entry: u16 type length, type bytes,
//            u16 name length, name bytes, u16 language, u16 code page,
//            u64 offset of the data from the bundle's start, u64 size
// trailer:   "ZTRVBNDL", u32 format version (2), u32 zero, u64 zero,
//            u64 directory offset from the bundle's start, u64 directory
//            size, u32 CRC-32 of the bundle bytes before the trailer, u32 zero
// All numbers are little-endian. The checksum lets a damaged bundle be told
// apart from a good one before any of its bytes are used. A section without
// a trailer holds no bundle yet (the linker's placeholder).
//
// Version 1 put the same bundle after the ELF data, with the file offset of
// its start in the trailer; `strip` dropped it.
namespace ResourceBundle {

constexpr std::uint16_t kLanguage = 1054;
constexpr std::size_t kTrailerSize = 48;
constexpr std::string_view kSectionName = ".zentravo_bundle";

struct Entry {
    std::string type;
    std::string name;
    std::uint16_t language = kLanguage;
    std::span<const std::byte> data;
};

struct Parsed {
    bool present = false;                 // the bundle section holds a bundle
    std::optional<Elf::Section> section;  // where the bundle section lies, also when it holds none yet
    bool oldTrailer = false;              // no section, but a version 1 bundle after the ELF data
    std::vector<Entry> entries;           // views into the file's bytes
};

// Reads the bundle of an executable file. A file without a bundle gives
// present == false; a bundle that does not check out throws BundleError
// naming what is wrong.
Parsed parse(std::span<const std::byte> file);

// Reads a bundle's own bytes (a section's contents); throws BundleError
// when they hold no bundle or a damaged one.
std::vector<Entry> parseBundle(std::span<const std::byte> bundle);

// The bundle bytes (entries, directory, trailer) for the section.
QByteArray build(const std::vector<Entry> &entries);

// The same bundle for a caller that writes the entries' data itself, each
// entry's bytes in order: what follows them (the directory and the trailer,
// whose checksum covers the data as well).
QByteArray directoryAndTrailer(const std::vector<Entry> &entries);

} // namespace ResourceBundle
} // namespace core
