#pragma once

#include <QImage>
#include <QString>
#include <cstddef>
#include <span>

namespace copywindow {

// The most pixels a chosen photograph may have. Its size is read from the
// header before anything is decoded, so a small file that declares a huge
// picture costs nothing; the decoded picture takes 4 bytes a pixel, at most
// 229 MiB, which the image readers are allowed.
inline constexpr qint64 kMaxPhotographPixels = 60'000'000;
// The largest photograph's file taken: more than any picture of that many
// pixels needs. A larger file is refused by its size, before it is read.
inline constexpr qint64 kMaxPhotographBytes = qint64(256) << 20;

// A JPEG or PNG photograph, decoded and turned upright by its EXIF
// orientation. Throws Refusal for another kind of file, one larger than
// kMaxPhotographPixels (its size named) and one that does not decode.
QImage uprightPhotograph(std::span<const std::byte> bytes);

// The same for the file at `path`, a regular file (a link to one is
// followed); a folder, FIFO or device is refused before it is read.
QImage uprightPhotograph(const QString &path);

} // namespace copywindow
