#pragma once

#include <QList>
#include <QPointer>
#include <QSet>

namespace web {

class ResponsivenessWatch;

// The watches of one profile's views (ResponsivenessWatch), which share one
// renderer process: a script that never ends in one page holds every
// page of that process, and every watch that asks its page then waits. A
// page the view does not show, that has not been put to rest (frozen) and
// waits for an answer too, is the likelier cause than the shown page the
// user looks at: a hidden page rests once loaded (HiddenPageRest), so only
// one that is loading, or that the user just left, still runs its scripts.
class HangSuspects {
public:
    void add(ResponsivenessWatch *watch);
    // The hidden, awake pages' watches that wait for an answer now.
    QList<ResponsivenessWatch *> hiddenWaiting() const;

    // The renderer process PID is ended for a page that does not answer:
    // every page it serves is told (ResponsivenessWatch::takeEndedForHang()).
    void noteEndedForHang(qint64 pid);
    // Whether PID is being ended so.
    bool wasEndedForHang(qint64 pid) const { return pid != 0 && endedForHang_.contains(pid); }

private:
    mutable QList<QPointer<ResponsivenessWatch>> watches_;
    QSet<qint64> endedForHang_;
};

} // namespace web
