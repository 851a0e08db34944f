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

namespace {

bool isRecent(const std::optional<std::chrono::milliseconds> &at)
{
    return at && core::monotonicNow() - *at < ActivatedLink::freshFor;
}

} // namespace

bool ViewInput::isFresh() const { return isRecent(pointerAt_) || isRecent(enterAt_) || isRecent(accessKeyAt_); }

bool ViewInput::isFresh(UserAction action) const
{
    switch (action) {
    case UserAction::Pointer:
        return isRecent(pointerAt_);
    case UserAction::Enter:
        return isRecent(enterAt_);
    case UserAction::AccessKey:
        // The key last pressed of the two: Enter after it is Enter's.
        return isRecent(accessKeyAt_) && (!enterAt_ || *accessKeyAt_ >= *enterAt_);
    }
    return false;
}

void ViewInput::note(UserAction action, const QString &accessKey)
{
    const auto now = core::monotonicNow();
    switch (action) {
    case UserAction::Pointer:
        pointerAt_ = now;
        break;
    case UserAction::Enter:
        enterAt_ = now;
        break;
    case UserAction::AccessKey:
        accessKeyAt_ = now;
        accessKey_ = accessKey;
        break;
    }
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
