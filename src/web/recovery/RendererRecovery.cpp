#include "RendererRecovery.h"

#include "OwnPages.h"

#include <QPointer>
#include <QTimer>
#include <utility>

namespace web {

RendererRecovery::RendererRecovery(QObject *parent) : QObject(parent) { clock_.start(); }

void RendererRecovery::renderProcessEnded(QWebEnginePage *page, OwnPageHost &host,
                                          QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    const auto step = schedule_.deathReported(std::chrono::milliseconds(clock_.elapsed()));
    const QUrl shown = page->url();
    if (shown.isEmpty())
        return;
    QPointer<QWebEnginePage> target(page);
    QTimer::singleShot(reloadDelay, page, [this, target, &host, step, shown] {
        if (!target)
            return;
        if (step == RecoverySchedule::Step::Reload)
            target->triggerAction(QWebEnginePage::Reload);
        else
            // The own page is static and has no script: drawing it anew
            // after its renderer ended cannot loop.
            showOwnPage(target, &host, stoppedPage(isOwnPage(shown) ? addressBehind(shown) : shown));
        expectRenderer(target);
    });
}

void RendererRecovery::expectRenderer(QWebEnginePage *page)
{
    QTimer::singleShot(rendererStartLimit, page, [this, target = QPointer<QWebEnginePage>(page)] {
        if (target && target->renderProcessPid() == 0 && !std::exchange(reportedCannotStart_, true))
            emit rendererCannotStart();
    });
}

} // namespace web
