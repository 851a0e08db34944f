#include "CropFrame.h"

#include <algorithm>
#include <cmath>

namespace copywindow {

CropFrame::CropFrame(QSize picture, QSize shape) : picture_(picture), shape_(shape)
{
    resize(maximumWidth(), QRectF(QPointF(0, 0), QSizeF(picture)).center());
}

qreal CropFrame::maximumWidth() const
{
    // The width at which either the frame's width or its height reaches
    // the picture's.
    return std::min<qreal>(picture_.width(), qreal(picture_.height()) * shape_.width() / shape_.height());
}

qreal CropFrame::minimumWidth() const { return std::min<qreal>(shape_.width(), maximumWidth()); }

void CropFrame::resize(qreal width, QPointF centre)
{
    width = std::clamp(width, minimumWidth(), maximumWidth());
    const qreal height = width * shape_.height() / shape_.width();
    rect_ = QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
    moveBy({0, 0});
}

void CropFrame::moveBy(QPointF delta)
{
    // A frame as wide as the picture may come out a rounding error wider.
    const qreal right = std::max(0.0, picture_.width() - rect_.width());
    const qreal bottom = std::max(0.0, picture_.height() - rect_.height());
    rect_.moveTopLeft({std::clamp(rect_.x() + delta.x(), 0.0, right), std::clamp(rect_.y() + delta.y(), 0.0, bottom)});
}

void CropFrame::scaleBy(qreal factor) { resize(rect_.width() * factor, rect_.center()); }

bool CropFrame::place(QPointF topLeft, qreal width)
{
    // Half a pixel of slack: a frame as large as the picture is written out
    // and read back with its rounding.
    constexpr qreal kSlack = 0.5;
    const qreal height = width * shape_.height() / shape_.width();
    const bool inRange = std::isfinite(topLeft.x()) && std::isfinite(topLeft.y()) && std::isfinite(width) &&
                         width >= minimumWidth() - kSlack && width <= maximumWidth() + kSlack &&
                         topLeft.x() >= -kSlack && topLeft.y() >= -kSlack &&
                         topLeft.x() + width <= picture_.width() + kSlack &&
                         topLeft.y() + height <= picture_.height() + kSlack;
    if (!inRange)
        return false;
    resize(width, topLeft + QPointF(width / 2, height / 2));
    return true;
}

QRect CropFrame::pixelRect() const
{
    const QRect pictureRect(QPoint(0, 0), picture_);
    return rect_.toRect().intersected(pictureRect);
}

} // namespace copywindow
