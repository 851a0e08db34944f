#pragma once

#include <chrono>
#include <deque>

namespace web {

// How often a page may take its view somewhere by itself: a script's
// reload or change of location, a meta refresh, a history jump, with no
// input of the user's in its view. A page that does so again and again
// (a reload loop in a tab the user never looks at) would keep the
// processor and the site busy for ever: from the sixth such navigation
// within ten seconds, the page is stopped. A page that refreshes now and
// then (a dashboard every 30 s) never comes near it.
// The server's redirects of a navigation the user or the program started
// (a link, a form, F5, Back, the program's own load) are that navigation's,
// not the page's: up to the engine's own limit of redirects, until its
// document comes. The engine reports a meta refresh or a script's change of
// location while the page loads as a redirect too: those come after a
// document, and count.
class SelfNavigationLimit {
public:
    static constexpr std::chrono::milliseconds window{10000};
    static constexpr int mostInWindow = 5;
    // The engine gives a navigation up after this many redirects.
    static constexpr int mostRedirects = 20;

    // The page navigates by itself at NOW (any steady clock's time since its
    // epoch): whether it may.
    bool allows(std::chrono::milliseconds now);
    // The user or the program took the view somewhere: the count starts
    // again, and that navigation's redirects are its own.
    void restart()
    {
        recent_.clear();
        redirectsLeft_ = mostRedirects;
    }
    // A redirect of the main frame: whether it is one of the navigation the
    // user or the program started.
    bool takeRedirect();
    // The navigation came to a document, ended, or gave way to one of the
    // page's own: no redirect after it is the user's or the program's.
    void navigationEnded() { redirectsLeft_ = 0; }

private:
    std::deque<std::chrono::milliseconds> recent_;
    int redirectsLeft_ = 0;
};

} // namespace web
