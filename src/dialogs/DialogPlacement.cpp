#include "DialogPlacement.h"

namespace dialogs {

QPoint dialogPlaceOver(const QRect &mainFrame, const QSize &dialogFrame)
{
    const int left = mainFrame.left() + (mainFrame.width() - dialogFrame.width()) / 2;
    const int top = mainFrame.top() + (mainFrame.height() - dialogFrame.height()) / 2;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

} // namespace dialogs
