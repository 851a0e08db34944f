/*
 * Answers an abnormal end of a renderer with a delayed reload or the program's own page. The
 * schedule chooses the step when the end is reported, and a timer carries it out reloadDelay
 * later.
 */
#include "RendererRecovery.h"

#include "OwnPages.h"

#include <QPointer>
#include <QTimer>

namespace web {

RendererRecovery::RendererRecovery(QObject *parent) : QObject(parent) { clock_.start(); }

void RendererRecovery::renderProcessEnded(QWebEnginePage *page, QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    // Reported before the address is checked, so the end of a page without one still counts in the
    // schedule.
    const auto step = schedule_.deathReported(std::chrono::milliseconds(clock_.elapsed()));
    const QUrl shown = page->url();
    if (shown.isEmpty())
        return;
    QPointer<QWebEnginePage> target(page);
    QTimer::singleShot(reloadDelay, page, [target, step, shown] {
        if (!target)
            return;
        if (step == RecoverySchedule::Step::Reload) {
            target->triggerAction(QWebEnginePage::Reload);
            return;
        }
        // A view that shows the program's own page keeps it: that page
        // ending again starts nothing new.
        if (!isOwnPage(shown))
            showOwnPage(target, stoppedPage(shown));
    });
}

} // namespace web
