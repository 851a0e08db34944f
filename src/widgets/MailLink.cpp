#include "MailLink.h"

#include "Fonts.h"

namespace widgets {

MailLink::MailLink(QWidget *parent, Underline underline) : LinkLabel(parent)
{
    setFont(designFont(13, true, underline == Underline::Yes));
    // Text in window-text colour even on a dialog's button-face background,
    // which would otherwise make it button text.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    setPalette(colours);
    setForegroundRole(QPalette::WindowText);

    connect(this, &LinkLabel::pointerMoved, this, [this] { setPoints(12); });
    connect(this, &LinkLabel::pointerLeft, this, [this] { setPoints(10); });
}

void MailLink::setPoints(int points) { setFontPixelSize(pointsToPixels(points, logicalDpiY())); }

} // namespace widgets
