#include "RequestBudget.h"

namespace web {
namespace {

void forget(std::deque<std::chrono::milliseconds> &times, std::chrono::milliseconds now)
{
    while (!times.empty() && now - times.front() >= RequestBudget::window)
        times.pop_front();
}

} // namespace

RequestBudget::Verdict RequestBudget::request(Kind kind, std::chrono::milliseconds now)
{
    if (spent_)
        return Verdict::Refuse;
    forget(counted_, now);
    forget(uncounted_, now);
    if (kind == Kind::Document && loadingSince_ && now - *loadingSince_ < loadGrace &&
        int(uncounted_.size()) < mostWhileLoading) {
        uncounted_.push_back(now);
        return Verdict::Send;
    }
    if (int(counted_.size()) >= mostInWindow) {
        spent_ = true;
        return Verdict::Spent;
    }
    counted_.push_back(now);
    return Verdict::Send;
}

} // namespace web
