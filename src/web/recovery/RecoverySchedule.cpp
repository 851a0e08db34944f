#include "RecoverySchedule.h"

#include <algorithm>

namespace web {

RecoverySchedule::Step RecoverySchedule::deathReported(std::int64_t rendererPid, std::chrono::milliseconds now)
{
    if (rendererPid != 0) {
        const auto known = std::find_if(deaths_.cbegin(), deaths_.cend(),
                                        [rendererPid](const Death &death) { return death.rendererPid == rendererPid; });
        if (known != deaths_.cend())
            return known->step;
    }
    const bool repeated = lastDeath_ && now - *lastDeath_ < repeatWindow;
    lastDeath_ = now;
    const Step step = repeated ? Step::ShowStoppedPage : Step::Reload;
    deaths_.push_front({rendererPid, step});
    if (deaths_.size() > rememberedDeaths)
        deaths_.pop_back();
    return step;
}

} // namespace web
