#include "PhotographFrameView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace copywindow {

PhotographFrameView::PhotographFrameView(QSize shape, QWidget *parent) : QWidget(parent), shape_(shape)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(240, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleDescription(tr("The frame shows the part of the photograph the copy shows: drag it or use the "
                                "arrow keys to move it, the wheel or + and - to scale it"));
}

QSize PhotographFrameView::sizeHint() const { return {360, 270}; }

void PhotographFrameView::setPhotograph(const QImage &upright)
{
    photograph_ = upright;
    frame_.reset();
    shown_ = QImage();
    if (!photograph_.isNull()) {
        frame_.emplace(photograph_.size(), shape_);
        constexpr int kShownSide = 1600;  // enough for the view at scale 2
        shown_ = photograph_.width() > kShownSide || photograph_.height() > kShownSide
                     ? photograph_.scaled(kShownSide, kShownSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     : photograph_;
    }
    update();
    emit frameChanged();
}

void PhotographFrameView::setFrame(const CropFrame &frame)
{
    if (photograph_.isNull())
        return;
    frame_ = frame;
    update();
    emit frameChanged();
}

QRect PhotographFrameView::frameRect() const { return frame_ ? frame_->pixelRect() : QRect(); }

QRectF PhotographFrameView::pictureArea() const
{
    if (photograph_.isNull())
        return {};
    const QSizeF fitted = QSizeF(photograph_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

qreal PhotographFrameView::pixelsPerPoint() const
{
    const QRectF area = pictureArea();
    return area.isEmpty() ? 1 : photograph_.width() / area.width();
}

void PhotographFrameView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (photograph_.isNull()) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("No photograph chosen"));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = pictureArea();
    painter.drawImage(area, shown_);
    const qreal scale = 1 / pixelsPerPoint();
    const QRectF f = frame_->rect();
    const QRectF shown(area.topLeft() + f.topLeft() * scale, f.size() * scale);
    // Outside the frame is dimmed, so the part the copy shows stands out.
    QPainterPath outside;
    outside.addRect(area);
    outside.addRect(shown);
    painter.fillPath(outside, QColor(0, 0, 0, 120));
    painter.setPen(QPen(hasFocus() ? palette().highlight().color() : Qt::white, 2));
    painter.drawRect(shown);
}

void PhotographFrameView::mousePressEvent(QMouseEvent *event)
{
    dragFrom_ = event->position();
    setFocus(Qt::MouseFocusReason);
}

void PhotographFrameView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    moveFrame(event->position() - dragFrom_);
    dragFrom_ = event->position();
}

void PhotographFrameView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        scaleFrame(steps > 0 ? 1.1 : 1 / 1.1);
    event->accept();
}

void PhotographFrameView::keyPressEvent(QKeyEvent *event)
{
    const qreal step = (event->modifiers() & Qt::ShiftModifier) ? 20 : 2;
    switch (event->key()) {
    case Qt::Key_Left:
        moveFrame({-step, 0});
        return;
    case Qt::Key_Right:
        moveFrame({step, 0});
        return;
    case Qt::Key_Up:
        moveFrame({0, -step});
        return;
    case Qt::Key_Down:
        moveFrame({0, step});
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        scaleFrame(1.1);
        return;
    case Qt::Key_Minus:
        scaleFrame(1 / 1.1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PhotographFrameView::moveFrame(QPointF widgetDelta)
{
    if (!frame_)
        return;
    frame_->moveBy(widgetDelta * pixelsPerPoint());
    update();
    emit frameChanged();
}

void PhotographFrameView::scaleFrame(qreal factor)
{
    if (!frame_)
        return;
    frame_->scaleBy(factor);
    update();
    emit frameChanged();
}

} // namespace copywindow
