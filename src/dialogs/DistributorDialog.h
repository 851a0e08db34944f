#pragma once

#include "Dialog.h"

#include <QSize>

namespace core {
struct DistributorContent;
}
namespace desktop {
class DesktopHandOff;
}
namespace sound {
class RecordingPlayer;
}

namespace dialogs {

// The distributor dialog, "About Distributor/Upline": the distributor's
// photograph, letter and e-mail address, a mail link, and three picture
// buttons that play, pause and stop the distributor's recording. Closing it
// stops the sound and hides it. Its parts carry object names: "titleLabel",
// "emailLink", "speakerPicture", "playButton", "pauseButton", "stopButton",
// "photoFrame", "photoView", "letterFrame", "letterView", "closeButton" and
// the player, "recordingPlayer".
class DistributorDialog : public Dialog {
    Q_OBJECT
public:
    // The photograph's size on the dialog at scale 1: the picture covers its
    // panel, bevel included.
    static constexpr QSize kPhotographSize{113, 129};

    // Shows the content the main window holds for the run; the mail link
    // hands its address to the desktop through HAND_OFF.
    DistributorDialog(QWidget *mainWindow, const core::DistributorContent &content, desktop::DesktopHandOff &handOff);

public slots:
    // Starts GStreamer in the background, and loads
    // nothing else: what the start may pay for without the dialog.
    void startSoundSystem();
    // Gets the recording ready in the background, so that Play sounds at
    // once; nothing is open until Play. The dialog's first showing asks
    // for it: the user's hand is then on its way to Play.
    void prepareRecording();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    // Opens the recording anew and plays it from the beginning.
    void playRecording();
    // Pauses while playing and goes on while paused.
    void pauseRecording();
    void stopRecording();
    // Hands the distributor's address to the desktop's e-mail program.
    void writeToDistributor();

private:
    const core::DistributorContent &content_;
    desktop::DesktopHandOff &handOff_;
    // Plays the recording; the picture buttons are its controls.
    sound::RecordingPlayer *recordingPlayer_;
};

} // namespace dialogs
