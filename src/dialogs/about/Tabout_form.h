#pragma once

#include "platform/Form.h"

namespace platform {
class Label;
class Memo;
class Picture;
} // namespace platform

// The About dialog: the author's portrait and letter, a seal, and an e-mail
// link (the address and an envelope) that opens a new message to the author
// in the desktop's e-mail program. Everything it shows is fixed at build time.
class Tabout_form : public platform::Form {
    Q_OBJECT
public:
    Tabout_form();

    platform::Picture *Image1;
    platform::Label *Label1;
    platform::Picture *Image2;
    platform::Memo *Memo1;
    platform::Picture *Image3;

    void Label1MouseMove(QObject *Sender);
    void Label1MouseLeave(QObject *Sender);
    void Label1Click(QObject *Sender);
    void Image1Click(QObject *Sender);
};

// The About dialog, by its program-wide name.
inline Tabout_form *about_form = nullptr;
