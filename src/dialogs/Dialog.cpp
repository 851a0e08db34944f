#include "Dialog.h"

#include "DialogPlacement.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QKeyEvent>

namespace dialogs {

Dialog::Dialog(QWidget *mainWindow, const QString &title, const QSize &clientSize)
    : QWidget(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(title);
    // The application's icon, not the main window's, which an owned window
    // would otherwise take.
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(clientSize);
    setFont(widgets::designFont(11));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void Dialog::showOverMainWindow()
{
    if (!shownOnce_) {
        shownOnce_ = true;
        if (QWidget *main = parentWidget()) {
            // The decorations of this window are not known before it is first
            // mapped; the window manager draws the same ones as the main window's.
            const QSize decoration = main->frameGeometry().size() - main->geometry().size();
            move(dialogPlaceOver(main->frameGeometry(), size() + decoration));
        }
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace dialogs
