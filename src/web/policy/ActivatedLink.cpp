#include "ActivatedLink.h"

#include <chrono>

namespace web {

void ActivatedLink::note(const QUrl &address, std::chrono::milliseconds now)
{
    state_ = address.isValid() ? State::Pending : State::None;
    address_ = address;
    notedAt_ = now;
}

bool ActivatedLink::isFresh(std::chrono::milliseconds now) const
{
    const std::chrono::milliseconds age = now - notedAt_;
    switch (state_) {
    case State::Pending:
        return age >= age.zero() && age < freshFor;
    case State::Navigating:
        return age >= age.zero() && age < downloadWithin;
    case State::None:
        break;
    }
    return false;
}

bool ActivatedLink::pointsAt(const QUrl &url, std::chrono::milliseconds now) const
{
    return state_ == State::Pending && isFresh(now) && url == address_;
}

void ActivatedLink::spendOnNavigation()
{
    if (state_ == State::Pending)
        state_ = State::Navigating;
}

bool ActivatedLink::followRedirect(const QUrl &url, std::chrono::milliseconds now)
{
    if (state_ != State::Navigating || !isFresh(now))
        return false;
    address_ = url;
    return true;
}

void ActivatedLink::navigationReplaced()
{
    if (state_ == State::Navigating)
        state_ = State::None;
}

QUrl ActivatedLink::takeForWindow(std::chrono::milliseconds now)
{
    const bool pending = state_ == State::Pending && isFresh(now);
    state_ = State::None;
    return pending ? address_ : QUrl();
}

bool ActivatedLink::takeForDownload(const QUrl &url, std::chrono::milliseconds now)
{
    const bool taken = isFresh(now) && url == address_;
    if (taken)
        state_ = State::None;
    return taken;
}

} // namespace web
