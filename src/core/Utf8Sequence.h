#pragma once

#include <cstddef>
#include <span>

namespace core {

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at
// `at`, or 0 when the bytes there are none: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a value past
// U+10FFFF.
std::size_t utf8SequenceLength(std::span<const std::byte> bytes, std::size_t at);

} // namespace core
