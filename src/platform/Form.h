#pragma once

#include <QWidget>

namespace platform {

// Base of the program's windows. A window builds all its controls in its
// constructor; the application then runs its creation handler. Closing a
// dialog runs its close handler and hides it; closing the main window runs
// its close handler and ends the event loop.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);

    // Runs FormCreate through the default handler's guard: a failure shows the
    // error box and the window is still created.
    void runCreationHandler();

    // Shows the window modelessly and brings it to the front; at its first
    // showing it is centred over the main window.
    void showModeless();

    // The first-showing place: main window's left + (its width - this width) / 2,
    // likewise for top; division toward zero; a negative result becomes 0.
    static QPoint centredOver(const QRect &mainFrame, const QSize &frameSize);

    bool hasBeenShown() const { return shownOnce_; }

protected:
    virtual void FormCreate(QObject *sender) { Q_UNUSED(sender); }
    virtual void FormClose(QObject *sender) { Q_UNUSED(sender); }

    // A fixed-size dialog frame with a close box only, the given client size.
    void setDialogFrame(const QSize &clientSize);

    void closeEvent(QCloseEvent *event) override;

private:
    bool shownOnce_ = false;
};

} // namespace platform
