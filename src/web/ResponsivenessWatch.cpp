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
    // Only a shown view is watched: a hidden one costs nothing.
    view->installEventFilter(this);
    if (view->isVisible())
        timer_.start();
    // A new document or a new renderer answers afresh.
    connect(page, &QWebEnginePage::loadStarted, this, &ResponsivenessWatch::reset);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &ResponsivenessWatch::reset);
}

bool ResponsivenessWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::Show) {
        timer_.start();
    } else if (watched == view_ && event->type() == QEvent::Hide) {
        timer_.stop();
        reset();
    }
    return QObject::eventFilter(watched, event);
}

void ResponsivenessWatch::probe()
{
    if (!view_ || !view_->isVisible() || page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) {
        // Not shown: not watched, and shown again it starts afresh.
        outstanding_ = false;
        return;
    }
    if (outstanding_) {
        if (waiting_.elapsed() >= unansweredLimit.count() && !box_)
            showBox();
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
