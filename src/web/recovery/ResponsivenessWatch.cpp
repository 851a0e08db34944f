#include "ResponsivenessWatch.h"

#include "HangSuspects.h"
#include "web/policy/OwnPageAddresses.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWidget>

#include <utility>

namespace web {

const QString ResponsivenessWatch::boxText = QStringLiteral("The page is not responding");

ResponsivenessWatch::ResponsivenessWatch(QWebEnginePage *page, QWidget *view, HangSuspects &suspects)
    : QObject(page), page_(page), view_(view), suspects_(suspects)
{
    suspects.add(this);
    timer_.setTimerType(Qt::CoarseTimer);
    timer_.setInterval(probeInterval);
    connect(&timer_, &QTimer::timeout, this, &ResponsivenessWatch::probe);
    // Shown and hidden with the view.
    view->installEventFilter(this);
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        // A new document answers afresh.
        reset();
        loading_ = true;
        rendererEnded_ = false;
        awaitingSettle_ = false;
        suspects_.loadStarted(this);
        activity();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        awaitingSettle_ = true;
        probesAtLoad_ = probesSent_;
        activity();
    });
}

ResponsivenessWatch::~ResponsivenessWatch() { suspects_.remove(this); }

RendererRecovery::Hang ResponsivenessWatch::rendererEnded()
{
    // A new renderer answers afresh once the page loads again; until then
    // there is nothing to ask (a page whose renderer ended answers nothing,
    // whichever process the engine names for it).
    reset();
    loading_ = false;
    rendererEnded_ = true;
    awaitingSettle_ = false;
    const bool endedForHang = std::exchange(endedForHang_, false);
    const bool stopped = std::exchange(stoppedForHang_, false);
    if (suspects_.rendererEnded(this, endedForHang, stopped))
        return RendererRecovery::Hang::WaitsForTurn;
    return stopped ? RendererRecovery::Hang::Hung : RendererRecovery::Hang::None;
}

bool ResponsivenessWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Shown, a page runs again (a hidden one rests): it is watched a while.
    if (event->type() == QEvent::Show && watched == view_)
        activity();
    return QObject::eventFilter(watched, event);
}

bool ResponsivenessWatch::rendererEndingForHang(qint64 pid)
{
    if (page_->renderProcessPid() != pid)
        return false;
    endedForHang_ = true;
    return true;
}

bool ResponsivenessWatch::isShown() const { return view_ && view_->isVisible(); }

bool ResponsivenessWatch::runsIn(qint64 pid) const
{
    return view_ && !rendererEnded_ && pid != 0 && page_->renderProcessPid() == pid &&
           page_->lifecycleState() == QWebEnginePage::LifecycleState::Active && !isOwnPage(page_->url());
}

bool ResponsivenessWatch::hasRenderer() const
{
    // Loading, it is given one.
    return !rendererEnded_ && (loading_ || page_->renderProcessPid() != 0);
}

void ResponsivenessWatch::askUser()
{
    if (box_)
        return;
    if (outstanding_ && waiting_.elapsed() >= unansweredLimit.count())
        showBox();
    else
        activity();  // asked, and the box once it has waited as long
}

void ResponsivenessWatch::stopForHang() { stoppedForHang_ = true; }

void ResponsivenessWatch::comeBackInTurn()
{
    // A view that was given no page yet has nothing to load: its turn ends.
    if (page_->url().isEmpty())
        suspects_.settled(this);
    else
        emit turnToComeBack();
}

void ResponsivenessWatch::activity()
{
    watchedUntil_.setRemainingTime(watchedAfterActivity, Qt::CoarseTimer);
    if (!timer_.isActive())
        timer_.start();
}

void ResponsivenessWatch::probe()
{
    if (!view_ || rendererEnded_ || page_->lifecycleState() != QWebEnginePage::LifecycleState::Active ||
        page_->renderProcessPid() == 0) {
        // No renderer to answer (it ended, and the recovery sees to it,
        // or it is still starting), or a page at rest, which may answer
        // only once it runs again: nothing is awaited, and once nothing
        // has happened for a while the watch rests.
        outstanding_ = false;
        // Loaded and at rest, it runs nothing.
        if (view_ && !rendererEnded_ && page_->renderProcessPid() != 0)
            settle();
        if (!loading_ && watchedUntil_.hasExpired())
            timer_.stop();
        return;
    }
    if (outstanding_) {
        if (waiting_.elapsed() >= unansweredLimit.count() && !box_)
            suspects_.notAnswered(this, page_->renderProcessPid());
        return;
    }
    if (!loading_ && watchedUntil_.hasExpired()) {
        // Answered, and nothing has happened since: rest until something does.
        timer_.stop();
        return;
    }
    outstanding_ = true;
    waiting_.start();
    const int number = ++probesSent_;
    QPointer<ResponsivenessWatch> self(this);
    page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [self, number](const QVariant &) {
        if (self)
            self->answered(number);
    });
}

void ResponsivenessWatch::answered(int probeNumber)
{
    // An answer of a document or renderer gone since is none.
    if (probeNumber != probesSent_ || !outstanding_)
        return;
    reset();
    if (probeNumber > probesAtLoad_)
        settle();
}

void ResponsivenessWatch::settle()
{
    if (std::exchange(awaitingSettle_, false))
        suspects_.settled(this);
}

void ResponsivenessWatch::reset()
{
    outstanding_ = false;
    if (box_)
        box_->deleteLater();
}

QString ResponsivenessWatch::pageName() const
{
    // The page's own title is the page's text: shown as plain text, cut.
    const QString title = page_->title().simplified().left(120);
    const QString address = page_->url().toDisplayString().left(200);
    return title.isEmpty() || title == address ? address : title + QStringLiteral("\n") + address;
}

void ResponsivenessWatch::showBox()
{
    auto *box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), boxText,
                                QMessageBox::NoButton, view_->window());
    box->setObjectName(QStringLiteral("NotRespondingBox"));
    // Which page: a box over the window would otherwise stand for the tab
    // the user looks at.
    box->setInformativeText(QStringLiteral("<p style=\"white-space: pre-wrap\">%1</p>").arg(pageName().toHtmlEscaped()));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Over its window, holding up nothing.
    box->setWindowModality(Qt::NonModal);
    auto *wait = box->addButton(tr("&Wait"), QMessageBox::RejectRole);
    auto *reload = box->addButton(tr("&Reload"), QMessageBox::AcceptRole);
    box->setDefaultButton(wait);
    box->setEscapeButton(wait);
    connect(box, &QMessageBox::buttonClicked, this, [this, reload](QAbstractButton *clicked) {
        if (clicked == reload)
            endRenderer();
        else
            waiting_.start();  // as long again
    });
    box_ = box;
    box->show();
}

void ResponsivenessWatch::endRenderer()
{
    // Ended, the renderer reports its end to every view it served, which
    // come back by themselves, this one last.
    suspects_.reloadChosen(this, page_->renderProcessPid());
}

} // namespace web
