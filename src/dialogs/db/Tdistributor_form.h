#pragma once

#include "platform/Form.h"

class QFrame;
class QPushButton;

namespace sound {
class RecordingPlayer;
}

namespace platform {
class Label;
class Memo;
class Picture;
class SpeedButton;
} // namespace platform

// The distributor dialog, "About Distributor/Upline": the distributor's
// photograph, letter and e-mail address copied from the main window's
// content holder, a mail link, and three picture buttons that play, pause
// and stop the distributor's recording. Created hidden at start; closing it
// stops the sound and hides it.
class Tdistributor_form : public platform::Form {
    Q_OBJECT
public:
    Tdistributor_form();

    platform::Label *Label1;
    platform::Label *Label2;
    platform::Picture *Image2;
    platform::SpeedButton *SpeedButton1;
    platform::SpeedButton *SpeedButton2;
    platform::SpeedButton *SpeedButton3;
    QFrame *Panel1;
    platform::Picture *Image1;
    QFrame *Panel2;
    platform::Memo *Memo1;
    QPushButton *Button1;
    // Plays the recording; the picture buttons above are its controls.
    sound::RecordingPlayer *recordingPlayer;

    void FormCreate(QObject *Sender) override;
    void Label2Click(QObject *Sender);
    void Label2MouseMove(QObject *Sender);
    void Label2MouseLeave(QObject *Sender);
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void Button1Click(QObject *Sender);
    void FormClose(QObject *Sender) override;

private:
    void setLabel2Points(int points);
};

// The distributor dialog, by its program-wide name.
inline Tdistributor_form *distributor_form = nullptr;
