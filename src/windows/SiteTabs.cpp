#include "SiteTabs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

namespace windows {

SiteTabs::SiteTabs(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->installEventFilter(this);
    tabBar()->setCursor(Qt::PointingHandCursor);
    setCursor(Qt::PointingHandCursor);
    setUsesScrollButtons(false);
}

bool SiteTabs::handleArrow(int key)
{
    const int n = count();
    if (n == 0)
        return false;
    int step = 0;
    if (key == Qt::Key_Left || key == Qt::Key_Up)
        step = -1;
    else if (key == Qt::Key_Right || key == Qt::Key_Down)
        step = 1;
    if (step == 0)
        return false;
    switchBy(step);
    return true;
}

void SiteTabs::switchBy(int step)
{
    const int n = count();
    if (n == 0)
        return;
    setCurrentIndex(((currentIndex() + step) % n + n) % n);
    emit clicked();
}

bool SiteTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                pressedOnOwnArea_ = true;
            break;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const bool wasPressed = std::exchange(pressedOnOwnArea_, false);
            const QPoint here = mapFromGlobal(mouse->globalPosition().toPoint());
            if (mouse->button() == Qt::LeftButton && wasPressed && rect().contains(here)) {
                // Let the tab bar finish its own handling first.
                QCoreApplication::sendEvent(tabBar(), event);
                emit clicked();
                return true;
            }
            break;
        }
        case QEvent::KeyPress:
            if (handleArrow(static_cast<QKeyEvent *>(event)->key()))
                return true;
            break;
        default:
            break;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void SiteTabs::mousePressEvent(QMouseEvent *event)
{
    QTabWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        pressedOnOwnArea_ = true;
}

void SiteTabs::mouseReleaseEvent(QMouseEvent *event)
{
    QTabWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && std::exchange(pressedOnOwnArea_, false) &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

void SiteTabs::keyPressEvent(QKeyEvent *event)
{
    if (!handleArrow(event->key()))
        QTabWidget::keyPressEvent(event);
}

} // namespace windows
