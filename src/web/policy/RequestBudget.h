#pragma once

#include <chrono>
#include <deque>
#include <optional>

namespace web {

// How many requests a page may make while nobody touches it: its documents'
// own (frames, scripts, images, styles, fonts, fetch(), XMLHttpRequest,
// beacons, ...), its frames' included, counted from the moment its document
// has loaded. A page nobody looks at or acts on that asks the site again
// and again (a fetch() flood in a hidden tab, a poll every few
// milliseconds) would keep the processor and the site busy for ever: from
// the thirty-first request within thirty seconds the budget is spent, and
// the page is stopped for good, every later request of it refused, until
// the user or the program takes the view somewhere. A page that polls every
// few seconds, a frame that refreshes every 2.5 s, never comes near it.
// - The user's input in the view (a press, a key, the wheel: lazy images
//   fetched while the user scrolls) starts the count again.
// - A navigation the user or the program starts starts it again too, and
//   its load may take what its document needs (images, scripts, styles,
//   frames) uncounted, until it has loaded: at most mostWhileLoading of
//   them, for at most loadGrace, so that a page whose load never ends is
//   counted all the same. What a script asks for (fetch(), XMLHttpRequest,
//   a beacon) is never part of a load and always counts.
// - A navigation of the page's own (a reload of its own, a change of
//   location) gives no new grace: its requests count with the page's.
class RequestBudget {
public:
    static constexpr std::chrono::milliseconds window{30000};
    static constexpr int mostInWindow = 30;
    static constexpr std::chrono::milliseconds loadGrace{30000};
    static constexpr int mostWhileLoading = 500;

    enum class Kind {
        Document,  // a part of a document: a frame, a script, an image, a style, a font, ...
        Script,    // asked for by a script: fetch(), XMLHttpRequest, a beacon, a web socket
    };
    enum class Verdict {
        Send,
        // This request spends the budget: it is refused and the page is to
        // be stopped now.
        Spent,
        // The budget is spent already: refused.
        Refuse,
    };

    // The page asks for a request of KIND at NOW (any steady clock's time
    // since its epoch).
    Verdict request(Kind kind, std::chrono::milliseconds now);
    // The user acted in the view: the count starts again.
    void userActed() { recent_.clear(); }
    // The user or the program took the view somewhere at NOW: the count
    // starts again, the page is no longer stopped, and its load has its
    // grace.
    void navigationStarted(std::chrono::milliseconds now)
    {
        recent_.clear();
        spent_ = false;
        loadingSince_ = now;
        loadBegun_ = false;
        requestsWhileLoading_ = 0;
    }
    // The page's load began, and ended: the end of the load that a
    // navigation of the user's or the program's began ends its grace (not
    // that of the load it cut short).
    void loadStarted() { loadBegun_ = loadingSince_.has_value(); }
    void loadEnded()
    {
        if (loadBegun_)
            loadingSince_.reset();
    }
    bool isSpent() const { return spent_; }

private:
    bool inLoadGrace(Kind kind, std::chrono::milliseconds now);

    std::deque<std::chrono::milliseconds> recent_;
    std::optional<std::chrono::milliseconds> loadingSince_;
    bool loadBegun_ = false;
    int requestsWhileLoading_ = 0;
    bool spent_ = false;
};

} // namespace web
