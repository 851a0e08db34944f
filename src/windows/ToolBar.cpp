#include "ToolBar.h"

#include <QPainter>

namespace windows {

ToolBar::ToolBar(QWidget *parent) : QFrame(parent) {}

void ToolBar::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
}

} // namespace windows
