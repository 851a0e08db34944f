#pragma once

#include "CropFrame.h"

#include <QByteArray>
#include <optional>

namespace copywindow {

// The frame's place kept beside the chosen photograph, so that the next run
// shows the same part: one line of three numbers in the upright
// photograph's pixels, "left top width" (the height follows the shape).
QByteArray photographFrameFile(const CropFrame &frame);

// The frame `bytes` describe over a picture of `picture` pixels, or nothing
// when they are not one such line or the frame would not fit the picture;
// the file is the user's and may hold anything.
std::optional<CropFrame> keptPhotographFrame(const QByteArray &bytes, QSize picture, QSize shape);

} // namespace copywindow
