/*
 * Gives a control its tooltip text and a fixed display time.
 */
#include "Hint.h"

#include <QWidget>

namespace platform {

void setHint(QWidget *control, const QString &hint)
{
    control->setToolTip(hint);
    control->setToolTipDuration(kHintDisplayMs);
}

} // namespace platform
