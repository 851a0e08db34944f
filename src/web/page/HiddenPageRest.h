#pragma once

#include <QObject>
#include <QtGlobal>

class QWebEnginePage;

namespace web {

// A page that its view does not show rests: once it has loaded while the
// engine is told it is hidden (a tab not chosen, the how-to dialog
// closed, the home page before the window is first drawn), it is frozen
// (QWebEnginePage::LifecycleState::Frozen). Its scripts, timers, frames
// and requests then wait and cost nothing, and the page stays as the user
// left it: a hidden tab's reload loop, request flood or endless script
// cannot start while nobody looks at it. The engine makes a page active by
// itself when it is shown; a page that plays sound, or that the engine
// otherwise recommends to keep active, is left active, as is one that asked
// to show notifications (keepAwake()). A navigation of a
// resting page (the program's recovery, its own pages) wakes it first
// (wake()); loaded, it rests again.
class HiddenPageRest : public QObject {
    Q_OBJECT
public:
    // Whether hidden pages rest with this release of the engine. Qt 6.8's
    // engine holds back every later load of a frozen page (the program's
    // own pages and its recovery included) and the page's answers to the
    // program, until something shows it; there a hidden page is left
    // running, held by the limit on its own navigations, its request budget
    // and the watch on its answers.
    static constexpr bool hiddenPagesRest = QT_VERSION < QT_VERSION_CHECK(6, 8, 0);

    // Watches PAGE, which owns it.
    explicit HiddenPageRest(QWebEnginePage *page);

    // The page is about to load: it is made active if it rests.
    void wake();
    // The page asked to show the desktop's notifications: it stays awake
    // hidden, as one that plays sound does, so that a hidden tab can tell
    // the member of news. The other guards (its own navigations, a script
    // that never ends) still hold for it.
    void keepAwake();

private:
    void restIfHidden();

    QWebEnginePage *page_;
    bool loading_ = false;
    bool keptAwake_ = false;
};

} // namespace web
