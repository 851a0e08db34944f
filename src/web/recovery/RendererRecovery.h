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
// process that ended): each view it served reloads its page
// by itself (within reloadDelay), or, when the renderer ended again within
// 30 s, shows the program's own page saying the page stopped working (the
// own page too, drawn anew, when its renderer ended). When none of the
// views it brought back has a renderer rendererStartLimit after the last
// such step, the engine can no longer start one at all (its process that
// starts them is gone), and rendererCannotStart() says so, once; the
// views are then left as they are. A renderer that fails to start does
// not count the time again: only the end of one that had started does. A slow
// start on a busy machine is not taken for that: any one view with a
// renderer shows that the engine still starts them.
class RendererRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds reloadDelay{500};
    static constexpr std::chrono::milliseconds rendererStartLimit{15000};

    explicit RendererRecovery(QObject *parent);

    // PAGE's renderer, process RENDERER_PID (0: one that never started),
    // ended with STATUS; a normal end while the program ends is left alone. HOST, PAGE's own, shows the
    // program's own page in it.
    // Whether the renderer was ended because a page's script never ended,
    // and for which page: the page that hangs, or one of several pages
    // that may (hidden pages that waited for an answer together).
    enum class Hang { None, Hung, Suspect };

    // The renderer was ended for a script that never ended
    // (ENDED_FOR_HANG): the views come back with no step of the schedule
    // (that end is no crash). A page that HANG says Hung shows the
    // program's own page instead: loaded again, it would hang again. The
    // Suspect pages load again one after another, each once the one before
    // has loaded: the one that hangs again is then the only one waiting,
    // and is stopped alone.
    void renderProcessEnded(QWebEnginePage *page, OwnPageHost &host,
                            QWebEnginePage::RenderProcessTerminationStatus status, qint64 rendererPid,
                            Hang hang = Hang::None, bool endedForHang = false);

signals:
    void rendererCannotStart();

private:
    void expectRenderer(QWebEnginePage *page, bool rendererHadStarted);
    void checkRenderers();
    void reloadNextHeld();

    RecoverySchedule schedule_;
    QList<QPointer<QWebEnginePage>> broughtBack_;
    QTimer *rendererCheck_;
    bool reportedCannotStart_ = false;
    // Suspect pages waiting for their turn to load again, and the one
    // loading now.
    QList<QPointer<QWebEnginePage>> held_;
    QPointer<QWebEnginePage> heldLoading_;
};

} // namespace web
