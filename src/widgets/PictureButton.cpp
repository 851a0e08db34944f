#include "PictureButton.h"

#include "Artwork.h"
#include "Fonts.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace widgets {

PictureButton::PictureButton(QWidget *parent, const QRect &bounds, const QString &caption, const QString &artwork,
                         QSize pictureSize)
    : QToolButton(parent)
{
    setGeometry(bounds);
    setText(caption);
    setAutoRaise(false);
    // The window's design font: a tool button would otherwise take the
    // desktop theme's own tool-button font.
    setFont(designFont(11));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    setIconSize(pictureSize);
    setIcon(QIcon(renderArtwork(artwork, pictureSize, devicePixelRatioF())));
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton bevel;
    bevel.initFrom(this);
    bevel.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButtonBevel, bevel);

    // The picture left of the caption, the two centred together, 4 pixels apart.
    const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatioF());
    const int gap = text().isEmpty() ? 0 : 4;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int shift = isDown() ? 1 : 0;
    int x = (width() - (iconSize().width() + gap + textWidth)) / 2 + shift;
    painter.drawPixmap(x, (height() - iconSize().height()) / 2 + shift, picture);
    x += iconSize().width() + gap;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(QRect(x, shift, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focusFrame;
        focusFrame.initFrom(this);
        focusFrame.rect = rect().adjusted(3, 3, -3, -3);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focusFrame);
    }
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

} // namespace widgets
