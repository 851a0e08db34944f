#include "ActivatedLink.h"

#include <chrono>

namespace web {

void ActivatedLink::note(const QUrl &address, qint64 now)
{
    state_ = address.isValid() ? State::Pending : State::None;
    address_ = address;
    notedAt_ = now;
}

bool ActivatedLink::isFresh(qint64 now) const
{
    const qint64 age = now - notedAt_;
    switch (state_) {
    case State::Pending:
        return age >= 0 && age < freshForMs;
    case State::Navigating:
        return age >= 0 && age < downloadWithinMs;
    case State::None:
        break;
    }
    return false;
}

bool ActivatedLink::pointsAt(const QUrl &url, qint64 now) const
{
    return state_ == State::Pending && isFresh(now) && url == address_;
}

void ActivatedLink::spendOnNavigation()
{
    if (state_ == State::Pending)
        state_ = State::Navigating;
}

bool ActivatedLink::followRedirect(const QUrl &url, qint64 now)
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

QUrl ActivatedLink::takeForWindow(qint64 now)
{
    const bool pending = state_ == State::Pending && isFresh(now);
    state_ = State::None;
    return pending ? address_ : QUrl();
}

bool ActivatedLink::takeForDownload(const QUrl &url, qint64 now)
{
    const bool taken = isFresh(now) && url == address_;
    if (taken)
        state_ = State::None;
    return taken;
}

} // namespace web
