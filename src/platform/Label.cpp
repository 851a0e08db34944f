/*
 * Keeps a plain-text label as large as its size hint: setCaption and setFontPixelSize both finish
 * by refitting it. The mouse overrides let QLabel act first, then emit the signals.
 */
#include "Label.h"

#include <QMouseEvent>

namespace platform {

Label::Label(QWidget *parent, const QRect &bounds, const QString &caption) : QLabel(parent)
{
    // Only the position lasts: setCaption below resizes the label, so the width and height in
    // bounds are dropped.
    setGeometry(bounds);
    // Without tracking, Qt reports moves only while a button is held, and plain hovering would
    // emit no mouseMoved.
    setMouseTracking(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCaption(caption);
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    fitToCaption();
}

void Label::setFontPixelSize(int pixels)
{
    QFont f = font();
    if (f.pixelSize() == pixels)
        return;
    f.setPixelSize(pixels);
    setFont(f);
    fitToCaption();
}

void Label::fitToCaption()
{
    // A caption ending in a line break keeps the break's empty line, as a
    // text label does.
    const QSize hint = sizeHint();
    resize(hint);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off and released outside is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    QLabel::mouseMoveEvent(event);
    emit mouseMoved(event->position().toPoint());
}

void Label::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

} // namespace platform
