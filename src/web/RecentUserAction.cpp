/*
 * Keeps the time of the last mouse button release or Enter press in a view, and tells whether it
 * is recent. It filters the events of the view and its child widgets but only observes them,
 * passing each on to the base class.
 */
#include "RecentUserAction.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace web {

RecentUserAction::RecentUserAction(QWidget *view) : QObject(view)
{
    watch(view);
    // The engine makes the widget that takes the input when the page first
    // renders, and again when the renderer is replaced.
    for (QWidget *child : view->findChildren<QWidget *>())
        watch(child);
}

void RecentUserAction::watch(QObject *object) { object->installEventFilter(this); }

// The timer is invalid until the first note(), which counts as not fresh. With a limit of 2000,
// 1999 ms is fresh and 2000 ms is not.
bool RecentUserAction::isFresh() const { return since_.isValid() && since_.elapsed() < freshForMs; }

void RecentUserAction::note() { since_.start(); }

bool RecentUserAction::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            watch(child);
        break;
    case QEvent::MouseButtonRelease:
        note();
        break;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            note();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace web
