#include "FirstExpose.h"

#include <QEvent>
#include <QWindow>
#include <utility>

namespace widgets {
namespace {

class FirstExposeWatch : public QObject {
public:
    FirstExposeWatch(QWindow *window, QObject *context, std::function<void()> action)
        : QObject(context), window_(window), action_(std::move(action))
    {
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the event before the window handles it, and the
        // window's own handling draws it: the action comes first.
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed())
            finish();
        return false;
    }

private:
    void finish()
    {
        window_->removeEventFilter(this);
        deleteLater();
        if (auto action = std::exchange(action_, nullptr))
            action();
    }

    QWindow *window_;
    std::function<void()> action_;
};

} // namespace

void onFirstExpose(QWindow *window, QObject *context, std::function<void()> action)
{
    if (window->isExposed()) {
        action();
        return;
    }
    new FirstExposeWatch(window, context, std::move(action));
}

} // namespace widgets
