#pragma once

#include <QByteArray>
#include <QImage>

namespace copywindow {

// `image` as a baseline (sequential, not progressive) JPEG of 8-bit YCbCr
// samples at `quality` (1 to 100), written by libjpeg. Throws Refusal when
// libjpeg fails.
QByteArray baselineJpeg(const QImage &image, int quality = 90);

} // namespace copywindow
