#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

namespace copywindow {

// The photograph as a copy carries it: the part of the upright picture
// inside `frame`, scaled smoothly to `size` (the distributor dialog's
// picture), saved as a baseline JPEG and then decoded by the program's own
// decoder, as the program will decode it. Throws Refusal when the decoder
// does not take the bytes.
QByteArray preparedPhotograph(const QImage &upright, const QRect &frame, QSize size);

} // namespace copywindow
