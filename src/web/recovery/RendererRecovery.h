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
// starts them is gone), and rendererCannotStart() says so, once. A slow
// start on a busy machine is not taken for that: any one view with a
// renderer shows that the engine still starts them.
class RendererRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds reloadDelay{500};
    static constexpr std::chrono::milliseconds rendererStartLimit{15000};

    explicit RendererRecovery(QObject *parent);

    // PAGE's renderer, process RENDERER_PID, ended with STATUS; a normal
    // end (the program ending) is left alone. HOST, PAGE's own, shows the
    // program's own page in it.
    void renderProcessEnded(QWebEnginePage *page, OwnPageHost &host,
                            QWebEnginePage::RenderProcessTerminationStatus status, qint64 rendererPid);

signals:
    void rendererCannotStart();

private:
    void expectRenderer(QWebEnginePage *page);
    void checkRenderers();

    RecoverySchedule schedule_;
    QList<QPointer<QWebEnginePage>> broughtBack_;
    QTimer *rendererCheck_;
    bool reportedCannotStart_ = false;
};

} // namespace web
