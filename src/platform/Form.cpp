#include "Form.h"

#include "Application.h"
#include "Guard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

namespace platform {

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window) {}

void Form::runCreationHandler()
{
    guarded([this] { FormCreate(this); });
}

void Form::setDialogFrame(const QSize &clientSize)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(clientSize);
}

QPoint Form::centredOver(const QRect &mainFrame, const QSize &frameSize)
{
    const int left = mainFrame.left() + (mainFrame.width() - frameSize.width()) / 2;
    const int top = mainFrame.top() + (mainFrame.height() - frameSize.height()) / 2;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

void Form::showModeless()
{
    if (!shownOnce_) {
        shownOnce_ = true;
        if (auto *main = Application::instance() ? Application::instance()->mainForm() : nullptr;
            main && main != this) {
            // The decorations of this window are not known before it is first
            // mapped; the window manager draws the same ones as the main window's.
            const QSize decoration = main->frameGeometry().size() - main->geometry().size();
            move(centredOver(main->frameGeometry(), size() + decoration));
            // Owned by the main window, as a dialog: the window manager keeps
            // it above the main window and gives it a dialog's frame.
            winId();
            main->winId();
            windowHandle()->setTransientParent(main->windowHandle());
        }
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void Form::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormClose(this); });
    event->accept();
    if (Application::instance() && Application::instance()->mainForm() == this)
        QCoreApplication::quit();
}

} // namespace platform
