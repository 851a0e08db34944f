#pragma once

#include <QString>
#include <cstddef>
#include <span>

namespace brand {

// What the branding tool needs to know of a text file: whether it is text
// the program can show (no NUL bytes, UTF-8 of which 7-bit ASCII is a part),
// its lines and its line ends, which are kept exactly as given.
struct TextFacts {
    std::ptrdiff_t nulAt = -1;         // offset of the first NUL byte, -1 when none
    std::ptrdiff_t badUtf8At = -1;     // offset of the first byte that is not UTF-8, -1 when none
    bool sevenBit = true;              // every byte is below 0x80
    int lines = 0;                     // a last line without a line break counts too
    int lineBreaks = 0;
    bool endsWithLineBreak = false;
    int crlf = 0, lf = 0, cr = 0;      // line breaks of each kind

    static TextFacts of(std::span<const std::byte> bytes);

    bool isText() const { return nulAt < 0 && badUtf8At < 0; }
    // "CR LF", "LF", "CR", "mixed CR LF and LF" ...; "no line break" when there is none.
    QString lineEnds() const;
};

} // namespace brand
