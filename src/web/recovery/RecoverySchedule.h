#pragma once

#include <chrono>
#include <optional>

namespace web {

// What the site's views do when their renderer process ends abnormally
// (killed, out of memory, crashed). Every view the renderer served reports
// the same death; reports within sameDeath of the first are one death.
// - A death with none in the 30 s before it: the views reload their pages.
// - A death within 30 s of the one before: the views show the program's
//   own page saying the page stopped working, with a link to load it
//   again. A view that shows that page already leaves it (RendererRecovery),
//   so nothing loops.
class RecoverySchedule {
public:
    static constexpr std::chrono::milliseconds sameDeath{1000};
    static constexpr std::chrono::milliseconds repeatWindow{30000};

    enum class Step { Reload, ShowStoppedPage };

    // A view reports at NOW (any steady clock's time since its epoch) that
    // its renderer ended abnormally; what that view does.
    Step deathReported(std::chrono::milliseconds now);

private:
    std::optional<std::chrono::milliseconds> lastDeath_;
    Step lastStep_ = Step::Reload;
};

} // namespace web
