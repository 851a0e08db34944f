#pragma once

#include <QList>
#include <QPointer>
#include <QSet>

namespace web {

class ResponsivenessWatch;

// The watches (ResponsivenessWatch) of one profile's views, which share one
// renderer process. A script that never ends in one page holds every page
// of that process, so every watch that asks its page then waits. Of the
// waiting pages, a hidden one that is awake (loading, just left, or not
// frozen at all where HiddenPageRest leaves hidden pages running) is taken
// for the one that hangs before the shown page.
class HangSuspects {
public:
    void add(ResponsivenessWatch *watch);
    // The hidden, awake pages' watches that wait for an answer now.
    QList<ResponsivenessWatch *> hiddenWaiting() const;

    // The renderer process PID is ended for a page that does not answer:
    // every page it serves is told (ResponsivenessWatch::rendererEndingForHang()).
    void noteEndedForHang(qint64 pid);
    // Whether PID is being ended so.
    bool wasEndedForHang(qint64 pid) const { return pid != 0 && endedForHang_.contains(pid); }

private:
    mutable QList<QPointer<ResponsivenessWatch>> watches_;
    QSet<qint64> endedForHang_;
};

} // namespace web
