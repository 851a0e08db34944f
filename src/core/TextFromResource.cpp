#include "TextFromResource.h"

#include <algorithm>

namespace core {

QString textFromResource(std::span<const std::byte> bytes)
{
    const auto nul = std::find(bytes.begin(), bytes.end(), std::byte{0});
    return QString::fromLocal8Bit(reinterpret_cast<const char *>(bytes.data()), nul - bytes.begin());
}

qsizetype textBoxLength(const QString &text)
{
    // size() already counts both halves of a CR LF pair, so only a lone CR or LF adds one:
    // "a\nb\r\n" has 5 units and counts 6.
    qsizetype length = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        else if (text[i] == u'\r' || text[i] == u'\n')
            ++length;
    }
    return length;
}

} // namespace core
