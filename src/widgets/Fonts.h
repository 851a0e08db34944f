#pragma once

#include <QFont>

namespace widgets {

// The windows' design font, "MS Sans Serif" at a pixel height, falling back
// to a desktop sans-serif family at the same height.
QFont designFont(int pixelHeight, bool bold = false, bool underline = false);

// A size in points as a character height in pixels at the screen's dots per
// inch, rounded to the nearest pixel (12 points are 16 pixels at 96 dpi).
int pointsToPixels(int points, qreal dotsPerInch);

} // namespace widgets
