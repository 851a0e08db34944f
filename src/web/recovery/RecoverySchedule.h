#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

namespace web {

// What the site's views do when their renderer process ends abnormally
// (killed, out of memory, crashed). A death is known by the renderer
// process that ended: every view that process served reports it, and
// those reports are one death however far apart they come; the end of
// another renderer is another death however soon it comes.
// - A death with none in the 30 s before it: the views reload their pages.
// - A death within 30 s of the one before: the views show the program's
//   own page saying the page stopped working, with a link to load it
//   again. A view that shows that page already leaves it (RendererRecovery),
//   so nothing loops.
class RecoverySchedule {
public:
    static constexpr std::chrono::milliseconds repeatWindow{30000};

    enum class Step { Reload, ShowStoppedPage };

    // A view reports at NOW (any steady clock's time since its epoch) that
    // its renderer, process RENDERER_PID, ended abnormally; what that view
    // does. A pid of 0 (the view never learnt its renderer's) is a death
    // of its own.
    Step deathReported(std::int64_t rendererPid, std::chrono::milliseconds now);

    // How many of the latest deaths are remembered by their renderer, so
    // that a view reporting late still takes the step of its death.
    static constexpr std::size_t rememberedDeaths = 8;

private:
    struct Death {
        std::int64_t rendererPid;
        Step step;
    };
    std::optional<std::chrono::milliseconds> lastDeath_;
    std::deque<Death> deaths_;
};

} // namespace web
