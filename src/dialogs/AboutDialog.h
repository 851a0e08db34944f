#pragma once

#include "Dialog.h"

namespace desktop {
class DesktopHandOff;
}

namespace dialogs {

// The About dialog: the author's portrait and letter, a seal, and an e-mail
// link (the address and an envelope) that opens a new message to the author
// in the desktop's e-mail program. Everything it shows is fixed at build time.
// Its parts carry object names: "envelopeLink", "emailLink", "portraitView",
// "letterView" and "sealPicture".
class AboutDialog : public Dialog {
    Q_OBJECT
public:
    // The mail link hands its address to the desktop through HAND_OFF.
    AboutDialog(QWidget *mainWindow, const QString &authorMailAddress, desktop::DesktopHandOff &handOff);

private slots:
    // Hands a new message to the author to the desktop's e-mail program.
    void writeToAuthor();

private:
    QString authorMailAddress_;
    desktop::DesktopHandOff &handOff_;
};

} // namespace dialogs
