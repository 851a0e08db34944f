#pragma once

#include <QUrl>
#include <QWebEngineView>

namespace web {

class SitePage;
class SiteProfile;
class ViewInput;

// The embedded web view. The program uses one operation of it, navigate():
// it starts loading the address and returns at once. Everything else the
// view shows is the web engine's own, under the site's rules (SitePage):
// pages of the site's origins only; other addresses go to the desktop's
// browser or mail program after the user's own click, or nowhere.
class SiteView : public QWebEngineView {
    Q_OBJECT
public:
    // A view with its SitePage, of PROFILE, which outlives it.
    SiteView(SiteProfile &profile, QWidget *parent);

    // Asks PROFILE to load ADDRESS here.
    void navigate(const QUrl &address);
    // Whether navigate() has asked for a page yet.
    bool hasNavigated() const { return navigated_; }

    // The watcher of the user's input in this view, which its page reads.
    ViewInput &input() const { return *input_; }
    // Its page.
    SitePage &sitePage() const { return *page_; }

    // Answers a box of the page's script that is up as cancelled.
    void cancelScriptBox();

protected:
    bool event(QEvent *event) override;

private:
    SiteProfile &profile_;
    ViewInput *input_;
    SitePage *page_;
    bool navigated_ = false;
};

} // namespace web
