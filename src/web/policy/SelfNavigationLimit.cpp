#include "SelfNavigationLimit.h"

namespace web {

bool SelfNavigationLimit::allows(std::chrono::milliseconds now)
{
    while (!recent_.empty() && now - recent_.front() >= window)
        recent_.pop_front();
    if (int(recent_.size()) >= mostInWindow)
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
