#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace web {

// Notes the user's own action in a web view: a mouse button released or
// Enter or Space pressed in the widget that takes the view's input. The
// web engine tells a page's navigation nothing of a click, so this is what
// tells a link the user followed from a script's navigation. An action is
// fresh for a short while and is spent by the one navigation it allows.
class RecentUserAction : public QObject {
    Q_OBJECT
public:
    static constexpr int freshForMs = 2000;

    // Watches VIEW and every widget the engine puts in it for its input.
    explicit RecentUserAction(QWidget *view);

    bool isFresh() const;
    void spend();

    // The action as if the user had just acted (tests).
    void note();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QElapsedTimer since_;
};

} // namespace web
