#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace core::Elf {

constexpr std::size_t kSectionHeaderSize = 64;

// Where a section's bytes lie in a 64-bit little-endian ELF file, and where
// its header lies (to point it elsewhere).
struct Section {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t alignment = 1;
    std::uint64_t headerOffset = 0;
};

// True when the file starts as a 64-bit little-endian ELF file.
bool isElf64(std::span<const std::byte> file);

// The section of that name: nothing when the file is not a 64-bit
// little-endian ELF file or has no such section. Throws BundleError when the
// section headers, their names or the section's bytes lie outside the file,
// or when the section is loaded into memory (a plain data section is not).
std::optional<Section> findSection(std::span<const std::byte> file, std::string_view name);

// A copy of the section header at `header` pointing at `offset` and `size`.
std::array<std::byte, kSectionHeaderSize> movedHeader(std::span<const std::byte, kSectionHeaderSize> header,
                                                      std::uint64_t offset, std::uint64_t size);

} // namespace core::Elf
