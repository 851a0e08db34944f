#include "HangSuspects.h"

#include "ResponsivenessWatch.h"

namespace web {

void HangSuspects::add(ResponsivenessWatch *watch) { watches_.append(watch); }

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
