#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace core {

// File names as the system has them are bytes, not always UTF-8. These two
// carry them through QString without losing a byte, in place of
// QFile::decodeName and encodeName, which turn bytes that are not UTF-8 into
// U+FFFD and so name another file.
//
// Well-formed UTF-8 decodes as UTF-8; each byte that is not part of
// well-formed UTF-8 (0x80 to 0xFF) becomes the lone code unit U+DC80 + (byte
// - 0x80), which no well-formed UTF-8 decodes to, and encodes back as that
// byte. decode then encode gives back every byte string as it was.
QString decodeFileName(QByteArrayView bytes);
// A lone surrogate that stands for no byte (U+D800 to U+DC7F, U+DD00 to
// U+DFFF) encodes as U+FFFD.
QByteArray encodeFileName(QStringView name);

// Whether `c` stands for a byte that is not UTF-8; that byte.
constexpr bool isEscapedByte(char16_t c) { return c >= 0xdc80 && c <= 0xdcff; }
constexpr unsigned char escapedByte(char16_t c) { return static_cast<unsigned char>(c - 0xdc00); }

} // namespace core
