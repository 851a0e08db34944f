#include "TextFromResource.h"

#include <algorithm>

namespace core {

QByteArray normalizeLineEnds(std::span<const std::byte> bytes)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(bytes.size()) + 16);
    const auto *p = reinterpret_cast<const char *>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\r') {
            out.append("\r\n", 2);
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out.append("\r\n", 2);
        } else {
            out.append(c);
        }
    }
    return out;
}

QString textFromResource(std::span<const std::byte> bytes)
{
    const auto nul = std::find(bytes.begin(), bytes.end(), std::byte{0});
    const auto text = bytes.first(static_cast<std::size_t>(nul - bytes.begin()));
    return QString::fromLocal8Bit(normalizeLineEnds(text));
}

} // namespace core
