#pragma once

#include "web/policy/ActivatedLink.h"

#include <QObject>

class QWidget;

namespace web {

// The user's own input in one web view, as the window system delivers it to
// the view and to every widget the engine puts in it (made when the page
// first renders, and again when the renderer is replaced):
// - it counts each mouse button released, each Enter and each access key
//   (Alt and a letter or digit) as one action of the user's and tells of
//   it (actionNoted()): a link the page's script world reports as activated
//   counts only when backed by such an action (ActivatedLink binds the two),
//   since the report comes from the renderer, the input from the window
//   system, first;
// - it takes the mouse's back and forward buttons and Ctrl+wheel from the
//   page and reports them, for the window's browsing controls;
// - it reports every press and turn of the wheel (acted()), for the watch
//   on the page's answers (ResponsivenessWatch).
class ViewInput : public QObject {
    Q_OBJECT
public:
    explicit ViewInput(QWidget *view);

    // The user acts now; ACCESS_KEY is the key pressed with Alt, for
    // UserAction::AccessKey.
    void note(UserAction action, const QString &accessKey = {});
    // The key last pressed with Alt (a letter or digit, in lower case).
    QString lastAccessKey() const { return accessKey_; }
    // How many actions note() has counted: tells one action from the next.
    quint64 actionCount() const { return actions_; }

signals:
    // The user acted by ACTION (note()).
    void actionNoted(web::UserAction action);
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

    QString accessKey_;
    quint64 actions_ = 0;
};

} // namespace web
