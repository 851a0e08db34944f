#pragma once

#include "RecoverySchedule.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <chrono>

namespace web {

class OwnPageHost;

// Brings the views of one profile back when their renderer process ends
// abnormally, after RecoverySchedule (a death is known by the renderer
// process that ended): each view it served reloads its page (the
// program's own page is drawn anew) by itself (within reloadDelay), or, when the renderer ended again within
// 30 s, shows the program's own page saying the page stopped working (the
// own page too, drawn anew, when its renderer ended). When none of the
// views it brought back has a renderer rendererStartLimit after the last
// such step, the engine can no longer start one at all (its process that
// starts them is gone), and rendererCannotStart() says so, once; the
// views are then left as they are. A renderer that fails to start does
// not count the time again: only the end of one that had started does,
// from the step after it. A slow
// start on a busy machine is not taken for that: any one view with a
// renderer shows that the engine still starts them.
class RendererRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds reloadDelay{500};
    static constexpr std::chrono::milliseconds rendererStartLimit{15000};

    explicit RendererRecovery(QObject *parent);

    // Whether the renderer was ended because a page's script never ended,
    // and what that means for the page: it is the page that hangs, or it
    // comes back in its turn (HangSuspects), or the end is a crash.
    enum class Hang { None, Hung, WaitsForTurn };

    // PAGE's renderer, process RENDERER_PID (0: one that never started),
    // ended with STATUS; a normal end while the program ends is left alone.
    // HOST, PAGE's own, shows the program's own page in it. An end for a
    // script that never ended is no crash and takes no step of the
    // schedule: a page that HANG says Hung shows the program's own page
    // (loaded again, it would hang again), and one that comes back in its
    // turn is left as it is until bringBack().
    void renderProcessEnded(QWebEnginePage *page, OwnPageHost &host,
                            QWebEnginePage::RenderProcessTerminationStatus status, qint64 rendererPid,
                            Hang hang = Hang::None);
    // PAGE's turn to come back after its renderer ended for a hang: it
    // loads again.
    void bringBack(QWebEnginePage *page);

signals:
    void rendererCannotStart();

private:
    void expectRenderer(QWebEnginePage *page, bool rendererHadStarted);
    void checkRenderers();

    RecoverySchedule schedule_;
    QList<QPointer<QWebEnginePage>> broughtBack_;
    QTimer *rendererCheck_;
    bool reportedCannotStart_ = false;
};

} // namespace web
