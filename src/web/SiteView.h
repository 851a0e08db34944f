#pragma once

#include "SiteOrigins.h"

#include <QWidget>
#include <functional>
#include <string>

class QWebEngineView;

namespace web {

// The embedded web view. The program uses one operation of it, Navigate:
// it starts loading the address and returns at once. Everything else the
// view shows is the web engine's own, under the site's rules (SitePage):
// pages of the site's origins only; other addresses go to the desktop's
// browser or mail program after the user's own click, or nowhere.
class SiteView : public QWidget {
    Q_OBJECT
public:
    SiteView(QWidget *parent, const QRect &bounds, const SiteOrigins &siteOrigins);

    void navigate(const std::u16string &address);
    // Whether navigate() has asked for a page yet.
    bool hasNavigated() const { return navigated_; }

    QWebEngineView *view() const { return view_; }

    // Answers a box of the page's script that is up as cancelled.
    void cancelScriptBox();

    // Tests record the addresses instead of loading them; no engine is
    // started while a stand-in is set.
    using StandIn = std::function<void(SiteView *, const std::u16string &)>;
    static void setStandIn(StandIn standIn);

protected:
    bool event(QEvent *event) override;

private:
    QWebEngineView *view_ = nullptr;
    bool navigated_ = false;
};

} // namespace web
