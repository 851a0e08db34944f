#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace dialogs {

// Where a dialog first appears: the main window's left + (its width - the
// dialog's width) / 2, likewise for top; division toward zero; a negative
// result becomes 0. Frames include the window manager's decorations.
QPoint dialogPlaceOver(const QRect &mainFrame, const QSize &dialogFrame);

} // namespace dialogs
