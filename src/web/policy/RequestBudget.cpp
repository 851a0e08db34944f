#include "RequestBudget.h"

namespace web {

bool RequestBudget::inLoadGrace(Kind kind, std::chrono::milliseconds now)
{
    if (!loadingSince_ || kind != Kind::Document)
        return false;
    if (now - *loadingSince_ >= loadGrace || requestsWhileLoading_ >= mostWhileLoading) {
        loadingSince_.reset();
        return false;
    }
    ++requestsWhileLoading_;
    return true;
}

RequestBudget::Verdict RequestBudget::request(Kind kind, std::chrono::milliseconds now)
{
    if (spent_)
        return Verdict::Refuse;
    if (inLoadGrace(kind, now))
        return Verdict::Send;
    while (!recent_.empty() && now - recent_.front() >= window)
        recent_.pop_front();
    if (int(recent_.size()) >= mostInWindow) {
        spent_ = true;
        return Verdict::Spent;
    }
    recent_.push_back(now);
    return Verdict::Send;
}

} // namespace web
