#pragma once

#include <QObject>
#include <chrono>
#include <optional>

class QWidget;

namespace web {

// The user's own input in one web view, as the window system delivers it to
// the view and to every widget the engine puts in it (made when the page
// first renders, and again when the renderer is replaced):
// - it notes a mouse button released or Enter pressed: a link the page's
//   script world reports as activated counts only right after such input
//   (ActivatedLink binds it to its address), since the report comes from
//   the renderer, the input from the window system;
// - it takes the mouse's back and forward buttons and Ctrl+wheel from the
//   page and reports them, for the window's browsing controls;
// - it reports every press and turn of the wheel (acted()), for the watch
//   on the page's answers (ResponsivenessWatch).
class ViewInput : public QObject {
    Q_OBJECT
public:
    explicit ViewInput(QWidget *view);

    // Whether the user clicked or pressed Enter in the view within
    // ActivatedLink::freshFor.
    bool isFresh() const;
    // The user acts now.
    void note();
    // How many clicks and Enters note() has counted: tells one action from
    // the next while both are fresh.
    quint64 actionCount() const { return actions_; }

signals:
    // A button pressed, a key pressed or the wheel turned in the view.
    void acted();
    // The mouse's back (false) or forward (true) button was pressed.
    void historyButtonPressed(bool forward);
    // The wheel turned with Ctrl held: +1 to zoom in, -1 to zoom out.
    void zoomWheelTurned(int direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    std::optional<std::chrono::milliseconds> actedAt_;  // core::monotonicNow() of the last action
    quint64 actions_ = 0;
};

} // namespace web
