#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// Renders one of the program's SVG pictures (":/artwork/<name>") at a pixel
// size for the screen's device pixel ratio.
QPixmap renderArtwork(const QString &name, QSize size, qreal devicePixelRatio = 1.0);

} // namespace platform
