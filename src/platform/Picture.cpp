/*
 * Paints whichever graphic was set last, either a JPEG or a pixmap, and draws nothing while
 * neither is held. Both setters replace the same variant and schedule a repaint, so decoding
 * errors surface during painting rather than in setJpeg.
 */
#include "Picture.h"

#include "Application.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace platform {

Picture::Picture(QWidget *parent, const QRect &bounds, Fit fit) : QWidget(parent), fit_(fit)
{
    setGeometry(bounds);
}

void Picture::setJpeg(const core::JpegImage &image)
{
    graphic_ = image;
    // A new picture gets its own decoding attempt, even after the previous one failed.
    decodeFailed_ = false;
    update();
}

void Picture::setPixmap(const QPixmap &pixmap)
{
    graphic_ = pixmap;
    update();
}

core::JpegImage Picture::jpeg() const
{
    if (const auto *image = std::get_if<core::JpegImage>(&graphic_))
        return *image;
    return {};
}

void Picture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto draw = [&](const auto &image) {
        if (fit_ == Fit::Stretch)
            painter.drawImage(rect(), image);
        else
            painter.drawImage(QPoint(0, 0), image);
    };
    if (const auto *pixmap = std::get_if<QPixmap>(&graphic_)) {
        if (fit_ == Fit::Stretch)
            painter.drawPixmap(rect(), *pixmap);
        else
            painter.drawPixmap(QPoint(0, 0), *pixmap);
    } else if (const auto *jpeg = std::get_if<core::JpegImage>(&graphic_); jpeg && !decodeFailed_) {
        // An exception must not leave a paint handler. Once the flag is set, later repaints skip
        // decoding, so one bad picture raises one message.
        try {
            draw(jpeg->image());
        } catch (const core::Error &e) {
            // Shown once, after this paint has finished: the picture area stays blank.
            decodeFailed_ = true;
            // The text is copied because the exception ends with this block; with this as context,
            // the call is dropped if the widget is destroyed first.
            QTimer::singleShot(0, this, [message = e.message()] { Application::handleException(message); });
        }
    }
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Dragging off the widget before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace platform
