#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <span>

namespace core {

// Every line end as CR LF: a CR LF pair stays, a lone CR and a lone LF each
// become CR LF.
QByteArray normalizeLineEnds(std::span<const std::byte> bytes);

// A text resource as a text box holds it: the bytes up to the first NUL,
// line ends made CR LF, decoded with the locale's encoding (bytes that do
// not decode become replacement characters).
QString textFromResource(std::span<const std::byte> bytes);

// The most characters (UTF-16 code units, as the text box counts them) a
// text box takes; the program refuses a longer letter or e-mail text with
// "Text exceeds memo capacity", and the branding tool refuses it too.
inline constexpr qsizetype kTextCapacity = 1 << 20;
inline bool exceedsTextCapacity(const QString &text) { return text.size() > kTextCapacity; }

} // namespace core
