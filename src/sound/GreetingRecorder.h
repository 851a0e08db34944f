#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

class QTimer;

namespace sound {

// Records the greeting from the desktop's default microphone as MP3 into a
// file, through GStreamer: the source, conversion, a level meter and the
// LAME encoder into a file sink. Like the program's player it has one bus
// watch on the main loop and reports as signals; every call that may block
// on the device runs on the pipeline's own thread (PipelineCommands), so
// that start() and stop() return at once whatever the microphone does. A
// recording ends at stop(), at the time limit, on an error, or when the
// microphone sends nothing for a while.
class GreetingRecorder : public QObject {
    Q_OBJECT
public:
    // `source`: a GStreamer source description; the default is the
    // desktop's default microphone (PulseAudio or PipeWire, whichever
    // serves it).
    explicit GreetingRecorder(QObject *parent, QString source = QStringLiteral("autoaudiosrc"));
    ~GreetingRecorder() override;

    static constexpr int kLimitSeconds = 180;
    // A microphone that sends nothing for this long is given up.
    static constexpr int kSilentSourceMs = 4000;
    // How long the end of the recording may take after stop().
    static constexpr int kStopDeadlineMs = 5000;

    bool isRecording() const;
    // Between stop() and the recording's end.
    bool isStopping() const { return stopping_; }
    // Starts recording into `path`, a new file in a private folder.
    void start(const QString &path);
    // Ends the recording: the encoder is given the end of the stream, and
    // finished() comes once the file is whole (or failed() when it does not
    // come in time).
    void stop();

signals:
    // The loudness of the last tenth of a second, 0 (silence) to 1 (full scale).
    void level(double value);
    void tick(int elapsedSeconds);
    void finished(const QString &path);
    void failed(const QString &message);

private:
    struct Pipeline;
    void onEndOfStream();
    void onError(const QString &message);
    void onLevel(double decibels);
    void giveUpSilentSource();
    void end();

    QString source_;
    QString path_;
    std::unique_ptr<Pipeline> pipeline_;
    // Ticks once a second for the display; the time recorded is measured
    // on the monotonic clock from the start, since a tick that comes while
    // the event loop is held is dropped, not made up.
    QTimer *clock_;
    QElapsedTimer recordingSince_;
    // How long stop() waits for the end of the stream.
    QTimer *stopDeadline_;
    // Runs while no sound has come from the microphone lately.
    QTimer *silentSource_;
    int elapsed_ = 0;
    bool stopping_ = false;
    // Some sound came from the microphone in this recording.
    bool heard_ = false;
};

} // namespace sound
