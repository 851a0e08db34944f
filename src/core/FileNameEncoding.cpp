/*
 * Converts file names between bytes and QString by gathering well-formed stretches into runs,
 * which Qt converts whole, and treating only what breaks a run singly. In both directions the
 * pending run must be flushed before the odd item is appended, or the order would change.
 */
#include "FileNameEncoding.h"

#include "Utf8Sequence.h"

#include <cstddef>
#include <span>

namespace core {

QString decodeFileName(QByteArrayView bytes)
{
    const std::span<const std::byte> data(reinterpret_cast<const std::byte *>(bytes.data()),
                                          static_cast<std::size_t>(bytes.size()));
    QString name;
    name.reserve(bytes.size());
    std::size_t run = 0;  // where the well-formed UTF-8 not yet decoded begins
    std::size_t i = 0;
    const auto flush = [&] {
        name += QString::fromUtf8(bytes.sliced(qsizetype(run), qsizetype(i - run)));
    };
    while (i < data.size()) {
        if (const std::size_t length = utf8SequenceLength(data, i)) {
            i += length;
            continue;
        }
        flush();
        // The byte 0xE9 becomes U+DCE9, and escapedByte takes 0xdc00 off again to give 0xE9.
        name += QChar(char16_t(0xdc00 + std::to_integer<unsigned>(data[i])));
        run = ++i;
    }
    flush();
    return name;
}

QByteArray encodeFileName(QStringView name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype run = 0;  // where the text not yet encoded begins
    const auto flush = [&](qsizetype end) { bytes += name.sliced(run, end - run).toUtf8(); };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A proper pair is stepped over whole, or its low half could pass for an escaped byte:
        // U+1F480 is D83D DC80, and DC80 alone would encode as the byte 0x80.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (!QChar::isSurrogate(c))
            continue;
        flush(i);
        if (isEscapedByte(c))
            bytes += char(escapedByte(c));
        else
            bytes += "\xef\xbf\xbd";
        run = i + 1;
    }
    flush(name.size());
    return bytes;
}

} // namespace core
