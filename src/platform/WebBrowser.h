#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QUrl;
class QWebEngineView;

namespace platform {

// The embedded web view. The program uses one operation of it, Navigate:
// it starts loading the address and returns at once. Everything else the
// view shows is the web engine's own. Links that ask for a new window go to
// the desktop's browser (http, https and mailto addresses only).
class WebBrowser : public QWidget {
    Q_OBJECT
public:
    WebBrowser(QWidget *parent, const QRect &bounds);

    void Navigate(const std::u16string &address);

    QWebEngineView *view() const { return view_; }

    // Whether a page's request for a new window may go to the desktop's
    // browser: http, https and mailto addresses only.
    static bool mayHandToDesktop(const QUrl &url);

    // Tests record the addresses instead of loading them; no engine is
    // started while a stand-in is set.
    using StandIn = std::function<void(WebBrowser *, const std::u16string &)>;
    static void setStandIn(StandIn standIn);

protected:
    bool event(QEvent *event) override;

private:
    QWebEngineView *view_ = nullptr;
};

} // namespace platform
