#pragma once

#include <QPixmap>

namespace dialogs {

// The seal of the About dialog at its own size, 85 x 81, drawn transparent:
// every pixel of the colour of its bottom-left pixel (the white around the
// rosette) is left out.
QPixmap sealPicture(qreal devicePixelRatio = 1.0);

// Makes every pixel of the colour of the image's bottom-left pixel transparent.
QImage withBottomLeftColourTransparent(const QImage &image);

} // namespace dialogs
