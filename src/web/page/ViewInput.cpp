#include "ViewInput.h"

#include "core/MonotonicClock.h"
#include "web/policy/ActivatedLink.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace web {
namespace {

bool isHistoryButton(Qt::MouseButton button) { return button == Qt::BackButton || button == Qt::ForwardButton; }

} // namespace

ViewInput::ViewInput(QWidget *view) : QObject(view)
{
    watch(view);
    for (QWidget *child : view->findChildren<QWidget *>())
        watch(child);
}

void ViewInput::watch(QObject *object) { object->installEventFilter(this); }

bool ViewInput::isFresh() const
{
    return actedAt_ && core::monotonicNow() - *actedAt_ < ActivatedLink::freshFor;
}

void ViewInput::note()
{
    actedAt_ = core::monotonicNow();
    ++actions_;
}

bool ViewInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            watch(child);
        break;
    case QEvent::MouseButtonPress: {
        emit acted();
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (isHistoryButton(button)) {
            emit historyButtonPressed(button == Qt::ForwardButton);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (isHistoryButton(static_cast<QMouseEvent *>(event)->button()))
            return true;
        note();
        break;
    case QEvent::KeyPress:
        emit acted();
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            note();
            break;
        default:
            break;
        }
        break;
    case QEvent::Wheel: {
        emit acted();
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (const int delta = wheel->angleDelta().y(); delta != 0)
                emit zoomWheelTurned(delta > 0 ? +1 : -1);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace web
