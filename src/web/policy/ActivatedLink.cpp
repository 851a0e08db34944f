#include "ActivatedLink.h"

#include <utility>

namespace web {

void ActivatedLink::userActed(UserAction kind)
{
    actionKind_ = kind;
    actionBacksLink_ = true;
    actionBacksNavigation_ = true;
    actionBacksFrameNavigation_ = true;
    if (state_ == State::Pending)
        state_ = State::None;
}

bool ActivatedLink::report(const QUrl &address, UserAction kind, std::chrono::milliseconds now)
{
    if (!actionBacksLink_ || kind != actionKind_)
        return false;
    actionBacksLink_ = false;
    state_ = address.isValid() ? State::Pending : State::None;
    address_ = address;
    notedAt_ = now;
    return state_ == State::Pending;
}

bool ActivatedLink::takeActionForNavigation() { return std::exchange(actionBacksNavigation_, false); }

bool ActivatedLink::takeActionForFrameNavigation() { return std::exchange(actionBacksFrameNavigation_, false); }

void ActivatedLink::giveUpAction()
{
    actionBacksLink_ = false;
    actionBacksNavigation_ = false;
    actionBacksFrameNavigation_ = false;
}

bool ActivatedLink::isFresh(std::chrono::milliseconds now) const
{
    const std::chrono::milliseconds age = now - notedAt_;
    switch (state_) {
    case State::Pending:
        return true;
    case State::Navigating:
        return age >= age.zero() && age < downloadWithin;
    case State::None:
        break;
    }
    return false;
}

bool ActivatedLink::pointsAt(const QUrl &url) const { return state_ == State::Pending && url == address_; }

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

void ActivatedLink::navigationCommitted()
{
    // The engine tells of a committed address also while the page's own
    // navigations and the view's return to its site page go on: the user's
    // action stays until the next one, only the link it backed ends.
    state_ = State::None;
}

QUrl ActivatedLink::takeForWindow()
{
    const bool pending = state_ == State::Pending;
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
