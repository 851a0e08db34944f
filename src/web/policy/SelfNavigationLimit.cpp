#include "SelfNavigationLimit.h"

#include <algorithm>

namespace web {

bool SelfNavigationLimit::allows(std::chrono::milliseconds now)
{
    while (!recent_.empty() && now - recent_.front() >= longWindow)
        recent_.pop_front();
    const auto inWindow = std::count_if(recent_.cbegin(), recent_.cend(),
                                        [now](std::chrono::milliseconds at) { return now - at < window; });
    if (inWindow >= mostInWindow || int(recent_.size()) >= mostInLongWindow)
        return false;
    recent_.push_back(now);
    return true;
}

bool SelfNavigationLimit::takeRedirect()
{
    if (redirectsLeft_ <= 0)
        return false;
    --redirectsLeft_;
    return true;
}

} // namespace web
