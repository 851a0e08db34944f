#include "TextFacts.h"

#include "core/Utf8Sequence.h"

#include <QStringList>
#include <cstdint>

namespace brand {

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
        const std::size_t length = core::utf8SequenceLength(bytes, i);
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
