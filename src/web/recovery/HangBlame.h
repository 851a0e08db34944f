#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace web {

// Which page holds a renderer process that stopped answering. The site's
// views share one renderer, and a script that never ends in one page holds
// every page of that process: that they all wait for an answer names none
// of them, nor does the order in which they loaded or stopped answering.
// What names the page is its turn: the renderer is ended, and the pages it
// served come back one at a time, each once the one before has loaded and
// answered; the page in its turn when the renderer stops answering again is
// the one that hangs. Every other page of a renderer ended so comes back in
// a turn of its own too (the shown page first), so that no page loads
// beside the one in its turn.
//
// A page is blamed only when it is the one page in its turn, or, with none
// in a turn, the one page the renderer runs (a hidden page at rest runs no
// script). Blamed, a shown page gets the box that names it (it stays in its
// turn until it answers), a hidden one is stopped. Reloaded from that box,
// it comes back after the others.
class HangBlame {
public:
    // A page, by a number that names it for as long as it lives.
    using Page = std::uint64_t;

    struct LivePage {
        Page page;
        bool shown;
    };

    struct Verdict {
        enum class Kind {
            None,       // no page runs in that renderer
            AskUser,    // CULPRIT is shown and hangs: the box that names it
            Stop,       // CULPRIT is hidden and hangs: stopped, its renderer ended
            BringBack,  // unknown: the renderer is ended, the suspects come back in turns
        };
        Kind kind = Kind::None;
        Page culprit = 0;
    };

    // The renderer stopped answering. LIVE: the pages it runs now (not at
    // rest, not the program's own), in the views' order.
    Verdict rendererHeld(const std::vector<LivePage> &live);

    // PAGE's renderer was ended for a hang, and PAGE is not the one that
    // hangs: unless in its turn already, it waits for one (SHOWN, before
    // the others).
    void waitForTurn(Page page, bool shown);
    // The user chose to reload PAGE, which hangs (the box's Reload): it
    // comes back in a turn after every other page that waits for one.
    void comeBackLast(Page page);
    // The page whose turn to come back begins now; none while another page
    // is in its turn, or when no page waits for one.
    std::optional<Page> nextTurn();
    // PAGE loaded and answered, or rests after its load and runs nothing:
    // its turn, if it had one, ends, innocent.
    void settled(Page page);
    // PAGE, waiting for its turn, began a load of its own (the user's
    // reload): it is in a turn too, as it runs.
    void loadStarted(Page page);
    // PAGE is gone.
    void forget(Page page);

    bool isWaitingForTurn(Page page) const;
    bool isInTurn(Page page) const;

private:
    std::deque<Page> waiting_;
    std::deque<Page> last_;  // after waiting_
    std::vector<Page> inTurn_;
};

} // namespace web
