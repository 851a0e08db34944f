#pragma once

#include <QUrl>
#include <chrono>

namespace web {

// How the user activated a link: a click or middle click of the pointer,
// Enter on the link the user focused, or the link's access key (Alt and
// the key), which counts for a link of the site only: the page chooses the
// link a key stands for, and may hide it.
enum class UserAction { Pointer, Enter, AccessKey };

// The link the user activated in a page, by a real click or by Enter on the
// focused link, bound to the one thing that action may lead to: the
// navigation to exactly that address (in the view or in a new window), and
// a download of that address, once. Anything else a page does after the
// user's action (a script's location change or window.open, a form, a
// frame) finds no link to take and is refused.
//
// A report of an activated link comes from the renderer, the user's input
// from the window system, first. A report is backed by the user's latest
// action (userActed()) when that is of the report's kind and nothing spent
// it yet: one link per action, however long the renderer took to tell. An
// action that backed nothing is given up at the user's next action; the
// link it backed stays pending until the navigation to its address comes,
// the user acts again, or a document comes. No timer stands in for any of
// these.
//
// Times are of a monotonic clock, passed in; they bound only
// how long the navigation a link started may still turn into a download.
class ActivatedLink {
public:
    // The navigation the link started may still turn into a download, or be
    // redirected on, this long after the link was reported: the server
    // answers the request first. An upper bound on a grant the user gave,
    // never on when the renderer tells of it.
    static constexpr std::chrono::milliseconds downloadWithin{60000};

    // The user acted by KIND in the view (a button released, Enter, an
    // access key): the one action a report may be backed by. It gives up
    // the earlier action and a link pending from it.
    void userActed(UserAction kind);
    // The renderer reports the user activated a link to ADDRESS by KIND at
    // NOW: taken, and the action spent, when the user's latest action is of
    // that kind and unspent.
    bool report(const QUrl &address, UserAction kind, std::chrono::milliseconds now);
    // Whether a navigation the page asked for now may count as the user's:
    // once per action, while its document stands.
    bool takeActionForNavigation();
    // The same for a navigation of a frame of the page, apart: the user's
    // click in a frame (a payment form) may move that frame once.
    bool takeActionForFrameNavigation();

    // Whether a navigation to URL is the one the user pointed at.
    bool pointsAt(const QUrl &url) const;
    // The navigation to URL goes ahead as the user's: the link is spent,
    // and only a download of that same address may still claim it.
    void spendOnNavigation();
    // A redirect to URL came at NOW: whether it is the server's redirect of
    // the navigation the user's link started (it then goes on to URL, and a
    // download of URL is the user's). A page's own navigation in the main
    // frame ends the user's (navigationReplaced()), and so does a document
    // the navigation showed (navigationCommitted()): a meta refresh or a
    // script's redirect afterwards is the page's.
    bool followRedirect(const QUrl &url, std::chrono::milliseconds now);
    // Whether the navigation the user's link started is still under way at NOW.
    bool isNavigating(std::chrono::milliseconds now) const { return state_ == State::Navigating && isFresh(now); }
    // The page started a navigation of its own in the main frame.
    void navigationReplaced();
    // A document came to the main frame: the navigation was a page, not a
    // file; a link pending from the user's action ends. (Not when a
    // load starts: the engine tells of that before it asks about the
    // navigation the user's link started.)
    void navigationCommitted();
    // A new window was opened by the user's action: hands over the pending
    // address (empty when none is pending) and spends the link.
    QUrl takeForWindow();
    // Whether a download of URL at NOW comes from the user's action: the
    // pending link, or the navigation it led to. Spends the link.
    bool takeForDownload(const QUrl &url, std::chrono::milliseconds now);

private:
    enum class State { None, Pending, Navigating };
    bool isFresh(std::chrono::milliseconds now) const;
    void giveUpAction();

    State state_ = State::None;
    QUrl address_;
    std::chrono::milliseconds notedAt_{0};
    // The user's latest action: whether a link report, a navigation of the
    // page's and one of a frame's may still be backed by it.
    UserAction actionKind_ = UserAction::Pointer;
    bool actionBacksLink_ = false;
    bool actionBacksNavigation_ = false;
    bool actionBacksFrameNavigation_ = false;
};

} // namespace web
