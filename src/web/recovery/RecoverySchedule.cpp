#include "RecoverySchedule.h"

namespace web {

RecoverySchedule::Step RecoverySchedule::deathReported(std::chrono::milliseconds now)
{
    if (lastDeath_ && now - *lastDeath_ < sameDeath)
        return lastStep_;
    const bool repeated = lastDeath_ && now - *lastDeath_ < repeatWindow;
    lastDeath_ = now;
    lastStep_ = repeated ? Step::ShowStoppedPage : Step::Reload;
    return lastStep_;
}

} // namespace web
