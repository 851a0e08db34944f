#include "HangSuspects.h"

#include "ResponsivenessWatch.h"

namespace web {

void HangSuspects::add(ResponsivenessWatch *watch) { watches_.append(watch); }

void HangSuspects::noteEndedForHang(qint64 pid)
{
    endedForHang_.insert(pid);
    watches_.removeAll(nullptr);
    for (const auto &watch : watches_)
        watch->rendererEndingForHang(pid);
}

QList<ResponsivenessWatch *> HangSuspects::hiddenWaiting() const
{
    watches_.removeAll(nullptr);
    QList<ResponsivenessWatch *> waiting;
    for (const auto &watch : watches_)
        if (watch->isHiddenAndAwake() && watch->isWaitingForAnswer())
            waiting.append(watch);
    return waiting;
}

} // namespace web
