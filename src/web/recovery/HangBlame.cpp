#include "HangBlame.h"

#include <algorithm>
#include <iterator>

namespace web {
namespace {

template <typename Container>
bool holds(const Container &pages, HangBlame::Page page)
{
    return std::find(pages.cbegin(), pages.cend(), page) != pages.cend();
}

template <typename Container>
void drop(Container &pages, HangBlame::Page page)
{
    pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
}

} // namespace

HangBlame::Verdict HangBlame::rendererHeld(const std::vector<LivePage> &live)
{
    // A page in its turn is the one that came back last: it holds the
    // renderer, not the innocent pages that came back before it.
    std::vector<LivePage> suspects;
    std::copy_if(live.cbegin(), live.cend(), std::back_inserter(suspects),
                 [this](const LivePage &page) { return isInTurn(page.page); });
    if (suspects.empty())
        suspects = live;
    if (suspects.empty())
        return {};
    if (suspects.size() == 1) {
        const LivePage culprit = suspects.front();
        if (culprit.shown)
            return {Verdict::Kind::AskUser, culprit.page};
        drop(inTurn_, culprit.page);
        return {Verdict::Kind::Stop, culprit.page};
    }
    // Several may: each comes back in a turn of its own, the shown page
    // first, as the user looks at it.
    for (const LivePage &suspect : suspects)
        drop(inTurn_, suspect.page);
    for (const LivePage &suspect : suspects)
        waitForTurn(suspect.page, suspect.shown);
    return {Verdict::Kind::BringBack, 0};
}

void HangBlame::waitForTurn(Page page, bool shown)
{
    if (isInTurn(page) || isWaitingForTurn(page))
        return;
    if (shown)
        waiting_.push_front(page);
    else
        waiting_.push_back(page);
}

void HangBlame::comeBackLast(Page page)
{
    forget(page);
    last_.push_back(page);
}

std::optional<HangBlame::Page> HangBlame::nextTurn()
{
    if (!inTurn_.empty())
        return std::nullopt;
    std::deque<Page> &queue = waiting_.empty() ? last_ : waiting_;
    if (queue.empty())
        return std::nullopt;
    const Page page = queue.front();
    queue.pop_front();
    inTurn_.push_back(page);
    return page;
}

void HangBlame::settled(Page page) { drop(inTurn_, page); }

void HangBlame::loadStarted(Page page)
{
    if (!isWaitingForTurn(page))
        return;
    drop(waiting_, page);
    drop(last_, page);
    inTurn_.push_back(page);
}

void HangBlame::forget(Page page)
{
    drop(waiting_, page);
    drop(last_, page);
    drop(inTurn_, page);
}

bool HangBlame::isWaitingForTurn(Page page) const { return holds(waiting_, page) || holds(last_, page); }

bool HangBlame::isInTurn(Page page) const { return holds(inTurn_, page); }

} // namespace web
