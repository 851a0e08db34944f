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
                                          qint64 rendererPid, Hang hang, bool endedForHang)
{
    // The engine reports a normal end when it cannot learn how its renderer
    // ended (its process that starts renderers is gone): only while the
    // program ends is a normal end left alone. Once the engine is known to
    // start no renderer, the views are left as they are: each attempt
    // would fail at once, again and again.
    if ((status == QWebEnginePage::NormalTerminationStatus && QCoreApplication::closingDown()) ||
        reportedCannotStart_)
        return;
    const QUrl shown = page->url();
    if (shown.isEmpty())
        return;
    QPointer<QWebEnginePage> target(page);
    if (hang == Hang::Suspect || (held_.contains(target) && hang != Hang::Hung)) {
        // Its turn comes.
        if (!held_.contains(target))
            held_.append(target);
        QTimer::singleShot(reloadDelay, this, [this] {
            if (!heldLoading_)
                reloadNextHeld();
        });
        return;
    }
    held_.removeAll(target);
    auto step = endedForHang ? RecoverySchedule::Step::Reload : schedule_.deathReported(rendererPid, core::monotonicNow());
    // Loaded again, it would hang again.
    if (hang == Hang::Hung)
        step = RecoverySchedule::Step::ShowStoppedPage;
    QTimer::singleShot(reloadDelay, page, [this, target, &host, step, shown, rendererPid] {
        if (!target)
            return;
        if (step == RecoverySchedule::Step::Reload)
            target->triggerAction(QWebEnginePage::Reload);
        else
            // The own page is static and has no script: drawing it anew
            // after its renderer ended cannot loop.
            showOwnPage(target, &host, stoppedPage(isOwnPage(shown) ? addressBehind(shown) : shown));
        expectRenderer(target, rendererPid != 0);
    });
}

void RendererRecovery::reloadNextHeld()
{
    held_.removeAll(nullptr);
    if (held_.isEmpty())
        return;
    heldLoading_ = held_.takeFirst();
    QWebEnginePage *page = heldLoading_;
    // It has loaded (or its stop shows the program's own page): the next.
    // A load that ends unfinished (the engine ends the dead renderer's
    // one as the new one starts) is no turn.
    auto *next = new QObject(this);
    connect(page, &QWebEnginePage::loadFinished, next, [this, next](bool loaded) {
        if (!loaded)
            return;
        next->deleteLater();
        heldLoading_.clear();
        reloadNextHeld();
    });
    connect(page, &QObject::destroyed, next, [this, next] {
        next->deleteLater();
        reloadNextHeld();
    });
    page->triggerAction(QWebEnginePage::Reload);
    expectRenderer(page, true);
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
