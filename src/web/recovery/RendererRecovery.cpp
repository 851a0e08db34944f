#include "RendererRecovery.h"

#include "OwnPages.h"
#include "core/MonotonicClock.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace web {

RendererRecovery::RendererRecovery(QObject *parent) : QObject(parent), rendererCheck_(new QTimer(this))
{
    rendererCheck_->setSingleShot(true);
    rendererCheck_->setInterval(rendererStartLimit);
    connect(rendererCheck_, &QTimer::timeout, this, &RendererRecovery::checkRenderers);
}

void RendererRecovery::renderProcessEnded(QWebEnginePage *page, OwnPageHost &host,
                                          QWebEnginePage::RenderProcessTerminationStatus status,
                                          qint64 rendererPid)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    const auto step = schedule_.deathReported(rendererPid, core::monotonicNow());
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
    if (!broughtBack_.contains(page))
        broughtBack_.append(page);
    // Counted from the last step: a renderer ended again meanwhile is
    // being replaced.
    rendererCheck_->start();
}

void RendererRecovery::checkRenderers()
{
    broughtBack_.removeAll(nullptr);
    const bool anyRenderer = std::any_of(broughtBack_.cbegin(), broughtBack_.cend(),
                                         [](const QPointer<QWebEnginePage> &page) { return page->renderProcessPid() != 0; });
    if (!broughtBack_.isEmpty() && !anyRenderer && !std::exchange(reportedCannotStart_, true))
        emit rendererCannotStart();
}

} // namespace web
