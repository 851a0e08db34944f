#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace web {

// Notes the user's own input in a web view: a mouse button released or
// Enter pressed in the widget that takes the view's input. A link the
// page's script world reports as activated counts only right after such
// input (ActivatedLink binds it to its address): the report comes from the
// renderer, the input from the window system.
class RecentUserAction : public QObject {
    Q_OBJECT
public:
    static constexpr int freshForMs = 2000;

    // Watches VIEW and every widget the engine puts in it for its input.
    explicit RecentUserAction(QWidget *view);

    bool isFresh() const;

    // The action as if the user had just acted (tests).
    void note();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QElapsedTimer since_;
};

} // namespace web
