#include "HangSuspects.h"

#include "ResponsivenessWatch.h"

#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace web {

void HangSuspects::add(ResponsivenessWatch *watch) { watches_.push_back({watch, ++lastPage_}); }

void HangSuspects::remove(ResponsivenessWatch *watch)
{
    const Entry *entry = find(watch);
    if (!entry)
        return;
    const HangBlame::Page page = entry->page;
    blame_.forget(page);
    std::erase(endsToCome_, page);
    watches_.erase(watches_.begin() + (entry - watches_.data()));
    beginNextTurn();
}

const HangSuspects::Entry *HangSuspects::find(ResponsivenessWatch *watch) const
{
    const auto found =
        std::find_if(watches_.cbegin(), watches_.cend(), [watch](const Entry &e) { return e.watch == watch; });
    return found == watches_.cend() ? nullptr : &*found;
}

const HangSuspects::Entry *HangSuspects::find(HangBlame::Page page) const
{
    const auto found =
        std::find_if(watches_.cbegin(), watches_.cend(), [page](const Entry &e) { return e.page == page; });
    return found == watches_.cend() ? nullptr : &*found;
}

void HangSuspects::notAnswered(ResponsivenessWatch *watch, qint64 pid)
{
    // Being ended already (another page's watch saw to it).
    if (pid <= 0 || wasEndedForHang(pid) || !find(watch))
        return;
    std::vector<HangBlame::LivePage> live;
    for (const Entry &entry : watches_)
        if (entry.watch->runsIn(pid))
            live.push_back({entry.page, entry.watch->isShown()});
    const HangBlame::Verdict verdict = blame_.rendererHeld(live);
    const Entry *culprit = find(verdict.culprit);
    switch (verdict.kind) {
    case HangBlame::Verdict::Kind::None:
        return;
    case HangBlame::Verdict::Kind::AskUser:
        culprit->watch->askUser();
        return;
    case HangBlame::Verdict::Kind::Stop:
        culprit->watch->stopForHang();
        endForHang(pid);
        return;
    case HangBlame::Verdict::Kind::BringBack:
        // The turns begin as the renderer's pages tell its end.
        endForHang(pid);
        return;
    }
}

void HangSuspects::reloadChosen(ResponsivenessWatch *watch, qint64 pid)
{
    const Entry *entry = find(watch);
    if (pid <= 0 || wasEndedForHang(pid) || !entry)
        return;
    blame_.comeBackLast(entry->page);
    endForHang(pid);
}

void HangSuspects::loadStarted(ResponsivenessWatch *watch)
{
    const Entry *entry = find(watch);
    if (!entry)
        return;
    blame_.loadStarted(entry->page);
    // Loading, it has a renderer again: the end of the one before is told
    // already, or never will be.
    const bool ended = std::erase(endsToCome_, entry->page) > 0;
    if (ended)
        beginNextTurn();
}

void HangSuspects::settled(ResponsivenessWatch *watch)
{
    const Entry *entry = find(watch);
    if (!entry || !blame_.isInTurn(entry->page))
        return;
    blame_.settled(entry->page);
    beginNextTurn();
}

bool HangSuspects::rendererEnded(ResponsivenessWatch *watch, bool endedForHang, bool stopped)
{
    const Entry *entry = find(watch);
    if (!entry)
        return false;
    const HangBlame::Page page = entry->page;
    std::erase(endsToCome_, page);
    // A crash, in its turn or not, is a crash (RendererRecovery); the page
    // stopped for a hang shows its stopped page (OwnPages).
    const bool comesBack = endedForHang && !stopped;
    if (comesBack) {
        // Ended in its turn: its turn began with that end, or the user
        // chose to reload it when asked, or another page hung the
        // renderer it had just been given. It comes back again.
        if (blame_.isInTurn(page))
            watch->comeBackInTurn();
        else
            blame_.waitForTurn(page, watch->isShown());
    }
    beginNextTurn();
    return comesBack;
}

void HangSuspects::beginNextTurn()
{
    if (!endsToCome_.empty())
        return;
    const std::optional<HangBlame::Page> next = blame_.nextTurn();
    if (!next)
        return;
    // A page that was given a renderer again (the user's load) is in its
    // turn as it loads.
    const Entry *entry = find(*next);
    if (entry && !entry->watch->hasRenderer())
        entry->watch->comeBackInTurn();
}

void HangSuspects::endForHang(qint64 pid)
{
    endedForHang_.insert(pid);
    for (const Entry &entry : watches_)
        if (entry.watch->rendererEndingForHang(pid))
            endsToCome_.push_back(entry.page);
    // The renderer is the program's own child process; ended, it reports
    // its end to every view it served.
    ::kill(pid_t(pid), SIGKILL);
}

} // namespace web
