#include "CropFrame.h"

#include <algorithm>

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

QRect CropFrame::pixelRect() const
{
    const QRect pictureRect(QPoint(0, 0), picture_);
    return rect_.toRect().intersected(pictureRect);
}

} // namespace copywindow
