#include "RendererRecovery.h"

#include "OwnPages.h"
#include "core/MonotonicClock.h"

#include <QCoreApplication>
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
                                          qint64 rendererPid, Hang hang)
{
    // The engine reports a normal end when it cannot learn how its renderer
    // ended (its process that starts renderers is gone): only while the
    // program ends is a normal end left alone. Once the engine is known to
    // start no renderer, the views are left as they are: each attempt
    // would fail at once, again and again.
    if ((status == QWebEnginePage::NormalTerminationStatus && QCoreApplication::closingDown()) ||
        reportedCannotStart_)
        return;
    // A renderer that had started ended (one ended for a page that hangs
    // among them): the engine starts renderers. The time counts again from
    // the step that brings the view back, not from a step before it, which
    // may be as long ago as a page took to hang.
    if (rendererPid != 0)
        rendererCheck_->stop();
    const QUrl shown = page->url();
    if (shown.isEmpty())
        return;
    // Its turn comes.
    if (hang == Hang::WaitsForTurn)
        return;
    QPointer<QWebEnginePage> target(page);
    // Loaded again, it would hang again.
    const auto step = hang == Hang::Hung ? RecoverySchedule::Step::ShowStoppedPage
                                         : schedule_.deathReported(rendererPid, core::monotonicNow());
    QTimer::singleShot(reloadDelay, page, [this, target, &host, step, shown, rendererPid] {
        if (!target)
            return;
        // The own page is static and has no script: drawing it anew after
        // its renderer ended cannot loop. Reloaded, it would load the page
        // it stands for (its Reload link's page), one that may hang.
        if (step == RecoverySchedule::Step::Reload && isOwnPage(shown))
            showOwnPage(target, &host, shown);
        else if (step == RecoverySchedule::Step::Reload)
            target->triggerAction(QWebEnginePage::Reload);
        else
            showOwnPage(target, &host, stoppedPage(isOwnPage(shown) ? addressBehind(shown) : shown));
        expectRenderer(target, rendererPid != 0);
    });
}

void RendererRecovery::bringBack(QWebEnginePage *page)
{
    QPointer<QWebEnginePage> target(page);
    QTimer::singleShot(reloadDelay, page, [this, target] {
        if (!target)
            return;
        target->triggerAction(QWebEnginePage::Reload);
        expectRenderer(target, true);
    });
}

void RendererRecovery::expectRenderer(QWebEnginePage *page, bool rendererHadStarted)
{
    if (!broughtBack_.contains(page))
        broughtBack_.append(page);
    // Counted from the last step after the end of a renderer that had
    // started: that one is being replaced. A renderer that could not even
    // start (the engine reports its end with no process) does not count
    // the time again, or a failure every half second would hide for ever
    // that none starts.
    if (rendererHadStarted || !rendererCheck_->isActive())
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
