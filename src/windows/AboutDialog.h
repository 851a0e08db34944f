#pragma once

#include "Dialog.h"

class QLabel;
class QPlainTextEdit;

namespace widgets {
class JpegPicture;
class LinkLabel;
} // namespace widgets

namespace windows {

// The About dialog: the author's portrait and letter, a seal, and an e-mail
// link (the address and an envelope) that opens a new message to the author
// in the desktop's e-mail program. Everything it shows is fixed at build time.
class AboutDialog : public Dialog {
    Q_OBJECT
public:
    AboutDialog(QWidget *mainWindow, const QString &authorMailAddress);

    widgets::LinkLabel *envelopeLink;
    widgets::LinkLabel *emailLink;
    widgets::JpegPicture *portraitView;
    QPlainTextEdit *letterView;
    QLabel *sealPicture;

public slots:
    // Hands a new message to the author to the desktop's e-mail program.
    void writeToAuthor();

private:
    void setEmailLinkPoints(int points);

    QString authorMailAddress_;
};

} // namespace windows
