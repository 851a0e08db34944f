#include "ViewInput.h"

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

void ViewInput::note(UserAction action, const QString &accessKey)
{
    if (action == UserAction::AccessKey)
        accessKey_ = accessKey;
    ++actions_;
    emit actionNoted(action);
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
        note(UserAction::Pointer);
        break;
    case QEvent::KeyPress: {
        emit acted();
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = key->key();
        if (code == Qt::Key_Return || code == Qt::Key_Enter) {
            note(UserAction::Enter);
        } else if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == Qt::AltModifier &&
                   ((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9))) {
            note(UserAction::AccessKey, QString(QChar(code)).toLower());
        }
        break;
    }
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
