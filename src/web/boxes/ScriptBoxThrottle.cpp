#include "ScriptBoxThrottle.h"

namespace web {

ScriptBoxThrottle::Verdict ScriptBoxThrottle::nextBox(std::chrono::milliseconds now)
{
    if (stopped_)
        return Verdict::Suppress;
    while (!recent_.empty() && now - recent_.front() >= window)
        recent_.pop_front();
    const bool offer = int(recent_.size()) >= boxesBeforeOffer;
    recent_.push_back(now);
    return offer ? Verdict::ShowWithStopOffer : Verdict::Show;
}

void ScriptBoxThrottle::pageLoaded()
{
    recent_.clear();
    stopped_ = false;
}

} // namespace web
