#include "ResponsivenessWatch.h"

#include "HangSuspects.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWidget>

#include <csignal>
#include <sys/types.h>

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
        activity();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        activity();
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // A new renderer answers afresh once the page loads again; until
        // then there is nothing to ask (a page whose renderer ended answers
        // nothing, whichever process the engine names for it).
        reset();
        loading_ = false;
        rendererEnded_ = true;
    });
}

bool ResponsivenessWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Shown, a page runs again (a hidden one rests): it is watched a while.
    if (event->type() == QEvent::Show && watched == view_)
        activity();
    return QObject::eventFilter(watched, event);
}

void ResponsivenessWatch::rendererEndingForHang(qint64 pid)
{
    if (page_->renderProcessPid() == pid)
        endedForHang_ = true;
}

bool ResponsivenessWatch::isHiddenAndAwake() const
{
    return view_ && !view_->isVisible() && page_->lifecycleState() == QWebEnginePage::LifecycleState::Active;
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
        if (!loading_ && watchedUntil_.hasExpired())
            timer_.stop();
        return;
    }
    if (outstanding_) {
        if (waiting_.elapsed() >= unansweredLimit.count() && !box_)
            stopOrAsk();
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
    if (probeNumber != probesSent_)
        return;
    reset();
}

void ResponsivenessWatch::reset()
{
    outstanding_ = false;
    if (box_)
        box_->deleteLater();
}

void ResponsivenessWatch::stopOrAsk()
{
    // Its renderer is being ended already (another page's watch saw to it).
    if (suspects_.wasEndedForHang(page_->renderProcessPid()))
        return;
    // The hidden, awake pages that wait too run their scripts while nobody
    // looks: one of them is taken to hang before the page shown is.
    const QList<ResponsivenessWatch *> hidden = suspects_.hiddenWaiting();
    if (!hidden.isEmpty())
        stopHungPages(hidden);
    else if (view_->isVisible())
        showBox();
    else
        stopHungPages({this});
}

void ResponsivenessWatch::stopHungPages(const QList<ResponsivenessWatch *> &watches)
{
    for (ResponsivenessWatch *watch : watches)
        emit watch->hung(watches.size() == 1);
    endRenderer();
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
    // The renderer is the program's own child process; ended, it reports
    // its end to every view it served, which come back by themselves.
    const qint64 pid = page_->renderProcessPid();
    if (pid > 0) {
        suspects_.noteEndedForHang(pid);
        ::kill(pid_t(pid), SIGKILL);
    }
}

} // namespace web
