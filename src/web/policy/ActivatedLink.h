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
// Times are those of a monotonic clock (core::monotonicNow()), passed in.
class ActivatedLink {
public:
    // How long the user's action stays fresh: a link stays pending this
    // long after it, and the view's input counts as just given (ViewInput).
    static constexpr std::chrono::milliseconds freshFor{2000};
    // A navigation the link led to may still turn into a download this long
    // after the action (the server answers the request first).
    static constexpr std::chrono::milliseconds downloadWithin{60000};

    // The user activated a link to ADDRESS at NOW; it replaces any earlier one.
    void note(const QUrl &address, std::chrono::milliseconds now);

    // Whether a navigation to URL at NOW is the one the user pointed at.
    bool pointsAt(const QUrl &url, std::chrono::milliseconds now) const;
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
    // A document came to the main frame: the navigation was a page, not a file.
    void navigationCommitted() { navigationReplaced(); }
    // A new window was opened by the user's action: hands over the pending
    // address (empty when none is pending) and spends the link.
    QUrl takeForWindow(std::chrono::milliseconds now);
    // Whether a download of URL at NOW comes from the user's action: the
    // pending link, or the navigation it led to. Spends the link.
    bool takeForDownload(const QUrl &url, std::chrono::milliseconds now);

private:
    enum class State { None, Pending, Navigating };
    bool isFresh(std::chrono::milliseconds now) const;

    State state_ = State::None;
    QUrl address_;
    std::chrono::milliseconds notedAt_{0};
};

} // namespace web
