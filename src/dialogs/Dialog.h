#pragma once

#include <QWidget>

namespace dialogs {

// Base of the main window's dialogs: a fixed-size frame with a close box
// only, owned by the main window. Closing a dialog hides it; Escape closes
// it, as on every other dialog of the desktop (a page in it, or its find
// bar, takes Escape first when it has a use for it).
class Dialog : public QWidget {
    Q_OBJECT
public:
    Dialog(QWidget *mainWindow, const QString &title, const QSize &clientSize);

public slots:
    // Shows the dialog modelessly and brings it to the front; at its first
    // showing it is centred over the main window (dialogPlaceOver), later it
    // comes back where it was left.
    void showOverMainWindow();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool shownOnce_ = false;
};

} // namespace dialogs
