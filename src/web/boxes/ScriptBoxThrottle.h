#pragma once

#include <chrono>
#include <deque>

namespace web {

// How a page's script boxes (alert, confirm, prompt) are let through. A
// page that shows box after box would keep the user answering: from the
// third box within ten seconds, the box offers to stop the page's boxes;
// once the user chose that, the page shows none until it loads again.
class ScriptBoxThrottle {
public:
    static constexpr std::chrono::milliseconds window{10000};
    static constexpr int boxesBeforeOffer = 2;

    enum class Verdict {
        Show,               // a plain box
        ShowWithStopOffer,  // the box offers "Don't show more boxes from this page"
        Suppress,           // no box: an alert is dropped, a confirm or prompt cancelled
    };

    // A box is due at NOW (any steady clock's time since its epoch).
    Verdict nextBox(std::chrono::milliseconds now);
    // The user chose to see no more boxes from the page.
    void stopBoxes() { stopped_ = true; }
    // The page loaded again: it starts afresh.
    void pageLoaded();

private:
    std::deque<std::chrono::milliseconds> recent_;
    bool stopped_ = false;
};

} // namespace web
