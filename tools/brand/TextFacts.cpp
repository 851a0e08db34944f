#include "TextFacts.h"

#include <QStringList>
#include <cstdint>

namespace brand {

namespace {

// The length of the UTF-8 sequence at i, or 0 when it is not a valid one
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8SequenceAt(std::span<const std::byte> bytes, std::size_t i)
{
    const auto b = [&](std::size_t k) { return std::to_integer<std::uint8_t>(bytes[k]); };
    const auto c = b(i);
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xbf;  // the range of the second byte
    if (c < 0x80)
        return 1;
    if (c >= 0xc2 && c <= 0xdf)
        length = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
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
    if (bytes.size() - i < length || b(i + 1) < low || b(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((b(i + k) & 0xc0) != 0x80)
            return 0;
    return length;
}

} // namespace

TextFacts TextFacts::of(std::span<const std::byte> bytes)
{
    TextFacts t;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = std::to_integer<std::uint8_t>(bytes[i]);
        if (c == 0 && t.nulAt < 0)
            t.nulAt = static_cast<std::ptrdiff_t>(i);
        if (c >= 0x80)
            t.sevenBit = false;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && std::to_integer<std::uint8_t>(bytes[i + 1]) == '\n') {
                ++t.crlf;
                ++i;
            } else if (c == '\r') {
                ++t.cr;
            } else {
                ++t.lf;
            }
            ++t.lineBreaks;
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceAt(bytes, i);
        if (length == 0) {
            if (t.badUtf8At < 0)
                t.badUtf8At = static_cast<std::ptrdiff_t>(i);
            ++i;
        } else {
            i += length;
        }
    }
    if (!bytes.empty()) {
        const auto last = std::to_integer<std::uint8_t>(bytes.back());
        t.endsWithLineBreak = last == '\n' || last == '\r';
    }
    t.lines = t.lineBreaks + (bytes.empty() || t.endsWithLineBreak ? 0 : 1);
    return t;
}

QString TextFacts::lineEnds() const
{
    QStringList kinds;
    if (crlf)
        kinds << QStringLiteral("CR LF");
    if (lf)
        kinds << QStringLiteral("LF");
    if (cr)
        kinds << QStringLiteral("CR");
    if (kinds.isEmpty())
        return QStringLiteral("no line break");
    if (kinds.size() == 1)
        return kinds.front();
    return QStringLiteral("mixed ") + kinds.join(QStringLiteral(" and "));
}

} // namespace brand
