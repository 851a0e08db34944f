#pragma once

#include <QWidget>

namespace dialogs {

// Base of the main window's dialogs: a fixed-size frame with a close box
// only, owned by the main window. Closing a dialog hides it.
class Dialog : public QWidget {
    Q_OBJECT
public:
    Dialog(QWidget *mainWindow, const QString &title, const QSize &clientSize);

public slots:
    // Shows the dialog modelessly and brings it to the front; at its first
    // showing it is centred over the main window (dialogPlaceOver), later it
    // comes back where it was left.
    void showOverMainWindow();

private:
    bool shownOnce_ = false;
};

} // namespace dialogs
