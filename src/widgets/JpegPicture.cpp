#include "JpegPicture.h"

#include "ErrorBox.h"

#include <QPainter>
#include <QTimer>

namespace widgets {

JpegPicture::JpegPicture(QWidget *parent, const core::JpegImage &image) : QWidget(parent), image_(image) {}

void JpegPicture::paintEvent(QPaintEvent *)
{
    if (decodeFailed_)
        return;
    QPainter painter(this);
    // A picture kept larger than the widget (for a screen that draws two
    // pixels for one) is scaled down smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    try {
        painter.drawImage(rect(), image_.image());
    } catch (const core::Error &e) {
        decodeFailed_ = true;
        QTimer::singleShot(0, this, [message = e.message()] { showErrorBox(message); });
    }
}

} // namespace widgets
