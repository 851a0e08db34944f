/*
 * Sets up a picture button entirely in its constructor, rendering the artwork once for the
 * screen's pixel ratio at that moment.
 */
#include "SpeedButton.h"

#include "Artwork.h"

namespace platform {

SpeedButton::SpeedButton(QWidget *parent, const QRect &bounds, const QString &caption, const QString &artwork,
                         QSize pictureSize)
    : QToolButton(parent)
{
    setGeometry(bounds);
    setText(caption);
    setAutoRaise(false);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    setIconSize(pictureSize);
    setIcon(QIcon(renderArtwork(artwork, pictureSize, devicePixelRatioF())));
}

} // namespace platform
