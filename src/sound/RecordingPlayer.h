#pragma once

#include "SoundSystemStart.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace sound {

// The distributor's recording played by GStreamer's playbin to the
// desktop's sound server, as GStreamer's own players do it: every command
// returns at once, and one watch of the pipeline's bus, on the GLib main
// context that Qt's event loop runs, reports what GStreamer has done as
// signals. One recording is open at a time.
class RecordingPlayer : public QObject {
    Q_OBJECT

public:
    enum class State { Closed, Stopped, Playing, Paused };
    Q_ENUM(State)

    explicit RecordingPlayer(QObject *parent = nullptr);
    ~RecordingPlayer() override;

    // Starts GStreamer (it reads its registry of plugins or, on a user's
    // first run, scans every plugin in a helper process) on a thread of its
    // own at the normal priority, and nothing else: no plugin is loaded. prepare() and
    // open() find it started, or wait for it. Once per player.
    void startGStreamer();
    // Gets the recording at path ready to sound at once, on a thread of its
    // own: GStreamer's start unless startGStreamer() did it, a first
    // decoding into nowhere that loads every plugin the recording needs and
    // shows that it decodes, and the output connected to the sound server.
    // No stream is made at the server. The next open() of the same,
    // unchanged file takes what was prepared; anything else opens anew, and
    // a preparation that failed is forgotten: the open finds the failure
    // itself. Once per player, and not while a recording is open.
    void prepare(const QString &path);
    // Closes the open recording, then opens the file at path and starts
    // GStreamer reading it. What can be known at once (the file is there, is
    // a regular file, the pipeline can be built and started) raises
    // PlayerError with the layer's text, and nothing is open then; a failure
    // GStreamer finds later comes as openFailed. While a preparation runs,
    // the open waits for it: the recording counts as open and takes the
    // commands given meanwhile, and GStreamer carries them out once the
    // preparation has handed over, so that one pipeline, and one stream at
    // the sound server, plays.
    void open(const QString &path);
    // Plays from the current position, rewinding first at the end of the
    // recording. Raises "No MCI device open" when nothing is open.
    void play();
    // Pauses while playing, else does nothing. Raises when nothing is open.
    void pause();
    // Goes on from where it was paused, else does nothing. Raises when
    // nothing is open.
    void resume();
    // Stops at the current position; the recording stays open. Raises when
    // nothing is open.
    void stop();
    // Ends playback and releases the recording and the pipeline.
    void close();

    // What the last command or event asked for; GStreamer gets there
    // asynchronously and stateChanged says when.
    State state() const { return state_; }
    bool isOpen() const { return state_ != State::Closed; }
    // The path the last open was given.
    QString path() const { return path_; }
    // Milliseconds from the start of the recording; 0 when unknown.
    qint64 position() const;

    // For tests: the preparing thread calls gate once GStreamer has
    // started, before it builds anything, so that a test can hold the
    // preparation there while it gives commands.
    void setPreparationGate(std::function<void()> gate) { preparationGate_ = std::move(gate); }

signals:
    // What prepare() asked for is ready for the next open of its file.
    void prepared();
    // The pipeline has reached the state asked for, or the player closed.
    void stateChanged(sound::RecordingPlayer::State state);
    // Playback reached the end of the recording; the player is stopped there.
    void ended();
    // GStreamer could not open the recording; nothing is open any more.
    void openFailed(const QString &message);
    // Playback failed after the recording was open; the player is stopped
    // and the recording stays open.
    void playbackFailed(const QString &message);

private:
    struct Pipeline;

    enum class Preparation { NotAsked, Running, Over };

    void finishPreparation(std::shared_ptr<Pipeline> pipeline, const QString &path);
    std::shared_ptr<Pipeline> takePrepared(const QString &path);
    void openNow(const QString &path);
    void requireOpen() const;
    void setTarget(State state);
    void onError(const QString &message);
    void onEndOfStream();
    void onPipelineState(int reached);

    // The open recording's pipeline; none while an open waits for the
    // preparation.
    std::shared_ptr<Pipeline> pipeline_;
    std::shared_ptr<Pipeline> prepared_;
    QString preparedPath_;
    Preparation preparation_ = Preparation::NotAsked;
    // The file an open waits to open until the preparation hands over.
    std::optional<QString> waitingOpen_;
    std::function<void()> preparationGate_;
    State state_ = State::Closed;
    QString path_;
    bool prerolled_ = false;
    bool atEnd_ = false;
    // Last, so that they are joined before the other members go.
    SoundSystemStart soundSystem_;
    std::jthread preparing_;
};

} // namespace sound
