#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace copywindow {

// The part of a photograph that the copy shows: a frame of the dialog's
// picture shape over the upright photograph, in the photograph's pixels.
// It keeps the shape's aspect ratio and always lies wholly inside the
// photograph; moves and scalings that would take it out stop at the edge.
class CropFrame {
public:
    // The largest frame that fits, centred.
    CropFrame(QSize picture, QSize shape);

    QRectF rect() const { return rect_; }
    // The frame in whole pixels, inside the picture.
    QRect pixelRect() const;

    void moveBy(QPointF delta);
    // Scales about the frame's centre, between the largest frame that fits
    // and one of the shape's own size in pixels (smaller would be
    // enlarged in the copy), or the largest that fits when the picture is
    // smaller than that.
    void scaleBy(qreal factor);
    // Puts the frame at `topLeft` with `width`, its height following the
    // shape; a place outside the picture, or a width outside the range
    // scaleBy keeps to, is not taken and the frame stays. Whether it was
    // taken.
    bool place(QPointF topLeft, qreal width);

private:
    qreal maximumWidth() const;
    qreal minimumWidth() const;
    void resize(qreal width, QPointF centre);

    QSize picture_;
    QSize shape_;
    QRectF rect_;
};

} // namespace copywindow
