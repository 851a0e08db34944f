#pragma once

#include "RecoverySchedule.h"

#include <QElapsedTimer>
#include <QObject>
#include <QWebEnginePage>
#include <chrono>

namespace web {

// Brings the views of one profile back when their renderer process ends
// abnormally, after RecoverySchedule: each view it served reloads its page
// by itself (within reloadDelay), or, when the renderer ended again within
// 30 s, shows the program's own page saying the page stopped working.
class RendererRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds reloadDelay{500};

    explicit RendererRecovery(QObject *parent);

    // PAGE's renderer ended with STATUS; a normal end (the program ending)
    // is left alone.
    void renderProcessEnded(QWebEnginePage *page, QWebEnginePage::RenderProcessTerminationStatus status);

private:
    RecoverySchedule schedule_;
    QElapsedTimer clock_;
};

} // namespace web
