#pragma once

#include "web/policy/ActivatedLink.h"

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
    // Whether the user did so by ACTION: a link the page's script world
    // reports as activated by the pointer counts only after a button's
    // release, one activated by Enter only after Enter.
    bool isFresh(UserAction action) const;
    // The user acts now; ACCESS_KEY is the key pressed with Alt, for
    // UserAction::AccessKey.
    void note(UserAction action, const QString &accessKey = {});
    // The key last pressed with Alt (a letter or digit, in lower case).
    QString lastAccessKey() const { return accessKey_; }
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

    // core::monotonicNow() of the last action of each kind
    std::optional<std::chrono::milliseconds> pointerAt_;
    std::optional<std::chrono::milliseconds> enterAt_;
    std::optional<std::chrono::milliseconds> accessKeyAt_;
    QString accessKey_;
    quint64 actions_ = 0;
};

} // namespace web
