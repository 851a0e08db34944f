#pragma once

#include <chrono>
#include <deque>
#include <optional>

namespace web {

// How many requests a page may make while nobody touches it: its documents'
// own (frames, scripts, images, styles, fonts, fetch(), XMLHttpRequest,
// beacons, ...), its frames' included, once its document has loaded. A page
// nobody looks at or acts on that asks the site again and again (a fetch()
// flood in a hidden tab, a poll every few milliseconds) would keep the
// processor and the site busy for ever: from the thirty-first request
// within thirty seconds the budget is spent, and the page is stopped for
// good, every later request of it refused, until the user or the program
// takes the view somewhere. A page that polls every few seconds, a frame
// that refreshes every 2.5 s, never comes near it.
// - The user's input in the view (a press, a key, the wheel: lazy images
//   fetched while the user scrolls) starts the count again, as does a
//   navigation the user or the program starts.
// - While a document of the top frame loads (the first, or one the page
//   took itself to, as a script does after a login), what it needs
//   (images, scripts, styles, frames) is not counted, for at most
//   loadGrace after its load began and for at most mostWhileLoading
//   requests within thirty seconds, so that neither a load that never ends
//   nor a page that reloads itself to load again and again escapes the
//   count. What a script asks for (fetch(), XMLHttpRequest, a beacon) is
//   never part of a load and always counts.
class RequestBudget {
public:
    static constexpr std::chrono::milliseconds window{30000};
    static constexpr int mostInWindow = 30;
    static constexpr std::chrono::milliseconds loadGrace{30000};
    static constexpr int mostWhileLoading = 300;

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
    void userActed() { counted_.clear(); }
    // The user or the program took the view somewhere: the count starts
    // again, and the page is no longer stopped.
    void navigationStarted()
    {
        counted_.clear();
        uncounted_.clear();
        spent_ = false;
    }
    // A document of the top frame began to load at NOW, and its load ended
    // (not cut short by the next one).
    void loadStarted(std::chrono::milliseconds now) { loadingSince_ = now; }
    void loadEnded() { loadingSince_.reset(); }
    bool isSpent() const { return spent_; }

private:
    std::deque<std::chrono::milliseconds> counted_;
    std::deque<std::chrono::milliseconds> uncounted_;  // what loads needed
    std::optional<std::chrono::milliseconds> loadingSince_;
    bool spent_ = false;
};

} // namespace web
