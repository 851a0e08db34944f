#include "ReloadSchedule.h"

#include <algorithm>

namespace web {

std::optional<std::chrono::milliseconds> reloadPause(LoadOutcome outcome, int failedBefore)
{
    if (outcome != LoadOutcome::Unreachable)
        return std::nullopt;
    // Doubling stops at the longest pause, long before the shift could overflow.
    const int doublings = std::clamp(failedBefore, 0, 16);
    return std::min<std::chrono::milliseconds>(firstReloadPause * (1LL << doublings), longestReloadPause);
}

} // namespace web
