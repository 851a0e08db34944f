/*
 * Judges a sequence by its lead byte, which sets the length and may narrow the range of the second
 * byte; later bytes need only be continuation bytes.
 */
#include "Utf8Sequence.h"

#include <cstdint>

namespace core {

// `at` must lie inside `bytes`: the lead byte is read before any size check.
std::size_t utf8SequenceLength(std::span<const std::byte> bytes, std::size_t at)
{
    const auto b = [&](std::size_t k) { return std::to_integer<std::uint8_t>(bytes[k]); };
    const auto c = b(at);
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xbf;  // the range of the second byte
    if (c < 0x80)
        return 1;
    if (c >= 0xc2 && c <= 0xdf)
        length = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        // E0 80 80 would be an overlong NUL: its second byte, 80, is below a0, so the result is 0.
        if (c == 0xe0)
            low = 0xa0;
        else if (c == 0xed)
            high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        if (c == 0xf0)
            low = 0x90;
        else if (c == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    // The size is compared first, so that b(at + 1) is never read past the end.
    if (bytes.size() - at < length || b(at + 1) < low || b(at + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((b(at + k) & 0xc0) != 0x80)
            return 0;
    return length;
}

} // namespace core
