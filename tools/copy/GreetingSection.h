#pragma once

#include "KeptInputs.h"

#include <QGroupBox>
#include <QTemporaryDir>

class QLabel;
class QProgressBar;
class QPushButton;

namespace sound {
class GreetingRecorder;
class RecordingPlayer;
}

namespace copywindow {


// The greeting's part of the copy window: Record and Stop from the
// microphone with a level meter and the time against the limit, Play to
// listen through the program's own player, or an MP3 file chosen. Whatever
// passes the rule of --recording is kept as the kept inputs' recording.
// Its parts carry object names: "chooseRecordingButton", "recordButton",
// "stopButton", "playButton", "levelMeter", "recordingTime",
// "recordingStatus", "greetingRecorder", "greetingPlayer".
class GreetingSection : public QGroupBox {
    Q_OBJECT
public:
    // `recordingSource`: the GStreamer source the greeting is recorded from.
    GreetingSection(const KeptInputs &kept, const QString &recordingSource, QWidget *parent);

    // A greeting is kept that a copy can carry.
    bool hasGreeting() const { return greetingKept_; }
    // The greeting's bytes as they were checked and kept: what a copy made
    // now carries, whatever happens to the kept file meanwhile.
    QByteArray greeting() const { return greeting_; }

public slots:
    // Takes the MP3 file at `path`; a refusal is shown and what was kept stays.
    void chooseRecording(const QString &path);

signals:
    void greetingChanged();

private slots:
    void askForRecording();
    void startRecording();
    void stopSound();
    void playGreeting();
    void recordingFinished(const QString &path);
    void showRecordingTime(int seconds);
    void updateState();

private:
    void loadKept();
    // Checks and keeps the recording at `path`, named `name` in messages.
    void keepRecording(const QString &path, const QString &name);

    KeptInputs kept_;
    bool greetingKept_ = false;
    QByteArray greeting_;
    QPushButton *chooseRecordingButton_;
    QPushButton *recordButton_;
    QPushButton *stopButton_;
    QPushButton *playButton_;
    QProgressBar *levelMeter_;
    QLabel *recordingTime_;
    QLabel *recordingStatus_;
    sound::GreetingRecorder *recorder_;
    sound::RecordingPlayer *player_;
    // Where a recording is made before it is checked and kept.
    QTemporaryDir recordingFolder_;
};

} // namespace copywindow
