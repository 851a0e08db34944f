#pragma once

#include "core/JpegImage.h"

#include <QPixmap>
#include <QString>

namespace widgets {

// Renders one of the program's SVG pictures (":/artwork/<name>") at a pixel
// size for the screen's device pixel ratio.
QPixmap renderArtwork(const QString &name, QSize size, qreal devicePixelRatio = 1.0);

// One of the program's JPEG pictures (":/artwork/<name>"), its header read,
// its pixels decoded when first drawn.
core::JpegImage artworkJpeg(const QString &name);

} // namespace widgets
