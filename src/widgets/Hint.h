#pragma once

#include <QString>

class QWidget;

namespace widgets {

// Sets a control's hint: the tooltip shown half a second after the pointer
// comes to rest over it, for 2,500 ms.
void setHint(QWidget *control, const QString &hint);

constexpr int kHintDisplayMs = 2500;

} // namespace widgets
