#include "Hint.h"

#include <QWidget>

namespace widgets {

void setHint(QWidget *control, const QString &hint)
{
    control->setToolTip(hint);
    control->setToolTipDuration(kHintDisplayMs);
}

} // namespace widgets
