#pragma once

#include <QString>
#include <cstddef>
#include <span>

namespace core {

// A text resource as the program holds it: the bytes up to the first NUL,
// decoded with the locale's encoding (bytes that do not decode become
// replacement characters), its line ends as they are stored.
QString textFromResource(std::span<const std::byte> bytes);

// The characters a text box counts for a text: UTF-16 code units, with
// every line end counted as the CR LF the box holds it as (a CR LF pair, a
// lone CR and a lone LF each count two).
qsizetype textBoxLength(const QString &text);

// The most characters a text box takes; the program refuses a longer letter
// or e-mail text with "Text exceeds memo capacity", and the branding tool
// refuses it too.
inline constexpr qsizetype kTextCapacity = 1 << 20;
inline bool exceedsTextCapacity(const QString &text) { return textBoxLength(text) > kTextCapacity; }

} // namespace core
