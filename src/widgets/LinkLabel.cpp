#include "LinkLabel.h"

#include <QMouseEvent>

namespace widgets {

void fitToText(QLabel *label) { label->resize(label->sizeHint()); }

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::setCaption(const QString &caption)
{
    setText(caption);
    fitToText(this);
}

void LinkLabel::setFontPixelSize(int pixels)
{
    QFont f = font();
    if (f.pixelSize() == pixels)
        return;
    f.setPixelSize(pixels);
    setFont(f);
    fitToText(this);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LinkLabel::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    emit pointerMoved();
}

void LinkLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit pointerLeft();
}

} // namespace widgets
