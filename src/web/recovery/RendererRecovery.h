#pragma once

#include "RecoverySchedule.h"

#include <QElapsedTimer>
#include <QObject>
#include <QWebEnginePage>
#include <chrono>

namespace web {

class OwnPageHost;

// Brings the views of one profile back when their renderer process ends
// abnormally, after RecoverySchedule: each view it served reloads its page
// by itself (within reloadDelay), or, when the renderer ended again within
// 30 s, shows the program's own page saying the page stopped working (the
// own page too, drawn anew, when its renderer ended). When the engine
// starts no renderer for a view within rendererStartLimit of that step,
// it can no longer start one at all (its process that starts them is
// gone), and rendererCannotStart() says so, once.
class RendererRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds reloadDelay{500};
    static constexpr std::chrono::milliseconds rendererStartLimit{5000};

    explicit RendererRecovery(QObject *parent);

    // PAGE's renderer ended with STATUS; a normal end (the program ending)
    // is left alone. HOST, PAGE's own, shows the program's own page in it.
    void renderProcessEnded(QWebEnginePage *page, OwnPageHost &host,
                            QWebEnginePage::RenderProcessTerminationStatus status);

signals:
    void rendererCannotStart();

private:
    void expectRenderer(QWebEnginePage *page);

    RecoverySchedule schedule_;
    QElapsedTimer clock_;
    bool reportedCannotStart_ = false;
};

} // namespace web
