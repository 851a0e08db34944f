#pragma once

#include "HangBlame.h"

#include <QSet>
#include <QtGlobal>
#include <vector>

namespace web {

class ResponsivenessWatch;

// The watches (ResponsivenessWatch) of one profile's views, which share one
// renderer process, and the one among them whose script holds it
// (HangBlame). A script that never ends in one page holds every page of
// that process, so every watch that asks its page then waits; the first to
// give up tells this. The page named by its turn is asked about (shown) or
// is stopped (hidden); when no page is named yet, the renderer is ended.
// The pages of a renderer ended so, but the one stopped, come back one at a
// time: a page waiting for its turn stays as its renderer left it, and the
// page in its turn loads again once its renderer has ended
// (ResponsivenessWatch::comeBackInTurn()).
class HangSuspects {
public:
    void add(ResponsivenessWatch *watch);
    // Before WATCH is destroyed.
    void remove(ResponsivenessWatch *watch);

    // WATCH's page has not answered for the limit, in renderer process PID:
    // the page whose script holds it is found and stopped, or asked about,
    // or the renderer is ended and its pages come back in turns.
    void notAnswered(ResponsivenessWatch *watch, qint64 pid);
    // WATCH's page began a load.
    void loadStarted(ResponsivenessWatch *watch);
    // WATCH's page loaded and answered since, or rests after its load.
    void settled(ResponsivenessWatch *watch);
    // WATCH's page's renderer ended, for a page that did not answer when
    // ENDED_FOR_HANG; STOPPED, the page was that one. Whether the page
    // comes back in its turn: nothing else loads it again.
    bool rendererEnded(ResponsivenessWatch *watch, bool endedForHang, bool stopped);

    // The user chose to reload WATCH's page, which does not answer, in
    // renderer process PID: the renderer is ended, and the page comes back
    // after the others.
    void reloadChosen(ResponsivenessWatch *watch, qint64 pid);

    // Whether renderer process PID is being ended for a page that does not
    // answer.
    bool wasEndedForHang(qint64 pid) const { return pid != 0 && endedForHang_.contains(pid); }
    // Ends renderer process PID for a page that does not answer: every
    // page it serves is told (ResponsivenessWatch::rendererEndingForHang()).
    void endForHang(qint64 pid);

private:
    struct Entry {
        ResponsivenessWatch *watch;
        HangBlame::Page page;
    };
    const Entry *find(ResponsivenessWatch *watch) const;
    const Entry *find(HangBlame::Page page) const;
    // The next page waiting for its turn comes back, once every page of
    // the renderer ended for a hang has told its end (so that each takes
    // its place first).
    void beginNextTurn();

    std::vector<Entry> watches_;
    HangBlame blame_;
    HangBlame::Page lastPage_ = 0;
    // The pages of a renderer ended for a hang that have not told its end.
    std::vector<HangBlame::Page> endsToCome_;
    QSet<qint64> endedForHang_;
};

} // namespace web
