#include "ResponsivenessWatch.h"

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

ResponsivenessWatch::ResponsivenessWatch(QWebEnginePage *page, QWidget *view)
    : QObject(page), page_(page), view_(view)
{
    timer_.setTimerType(Qt::CoarseTimer);
    timer_.setInterval(probeInterval);
    connect(&timer_, &QTimer::timeout, this, &ResponsivenessWatch::probe);
    // Shown and hidden with the view.
    view->installEventFilter(this);
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        // A new document answers afresh.
        reset();
        loading_ = true;
        activity();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        activity();
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // A new renderer answers afresh; the views load again by themselves.
        reset();
        loading_ = false;
    });
}

bool ResponsivenessWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Shown again, a page the user saw busy is asked again.
        if (watched == view_ && (loading_ || !watchedUntil_.hasExpired()))
            timer_.start();
        break;
    case QEvent::Hide:
        // Only a shown view is watched: a hidden one costs nothing.
        if (watched == view_) {
            timer_.stop();
            reset();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ResponsivenessWatch::activity()
{
    watchedUntil_.setRemainingTime(watchedAfterActivity, Qt::CoarseTimer);
    if (view_ && view_->isVisible() && !timer_.isActive())
        timer_.start();
}

void ResponsivenessWatch::probe()
{
    if (!view_ || !view_->isVisible() || page_->lifecycleState() != QWebEnginePage::LifecycleState::Active ||
        page_->renderProcessPid() == 0) {
        // Not shown, or no renderer to answer (it ended, and the recovery
        // sees to it): not watched, and shown again it starts afresh.
        outstanding_ = false;
        return;
    }
    if (outstanding_) {
        if (waiting_.elapsed() >= unansweredLimit.count() && !box_)
            showBox();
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

void ResponsivenessWatch::showBox()
{
    auto *box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), boxText,
                                QMessageBox::NoButton, view_->window());
    box->setObjectName(QStringLiteral("NotRespondingBox"));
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
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace web
