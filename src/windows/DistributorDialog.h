#pragma once

#include "Dialog.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace core {
struct DistributorContent;
}
namespace sound {
class RecordingPlayer;
}
namespace widgets {
class JpegPicture;
class LinkLabel;
class PictureButton;
} // namespace widgets

namespace windows {

// The distributor dialog, "About Distributor/Upline": the distributor's
// photograph, letter and e-mail address, a mail link, and three picture
// buttons that play, pause and stop the distributor's recording. Closing it
// stops the sound and hides it.
class DistributorDialog : public Dialog {
    Q_OBJECT
public:
    // Shows the content the main window holds for the run.
    DistributorDialog(QWidget *mainWindow, const core::DistributorContent &content);

    QLabel *titleLabel;
    widgets::LinkLabel *emailLink;
    QLabel *speakerPicture;
    widgets::PictureButton *playButton;
    widgets::PictureButton *pauseButton;
    widgets::PictureButton *stopButton;
    QFrame *photoFrame;
    widgets::JpegPicture *photoView;
    QFrame *letterFrame;
    QPlainTextEdit *letterView;
    QPushButton *closeButton;
    // Plays the recording; the picture buttons above are its controls.
    sound::RecordingPlayer *recordingPlayer;

public slots:
    // Gets the recording ready in the background, so that Play sounds at
    // once; nothing is open until Play.
    void prepareRecording();
    // Opens the recording anew and plays it from the beginning.
    void playRecording();
    // Pauses while playing and goes on while paused.
    void pauseRecording();
    void stopRecording();
    // Hands the distributor's address to the desktop's e-mail program.
    void writeToDistributor();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setEmailLinkPoints(int points);

    const core::DistributorContent &content_;
};

} // namespace windows
