#pragma once

#include "AudioDevice.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <memory>

namespace platform {

// A recording played by GStreamer's playbin: the decoder is picked from the
// file's content, only the sound is rendered, and it goes to the desktop's
// sound server through autoaudiosink. Errors and the end of the stream come
// from GStreamer's threads and are handed to the UI thread.
class GstAudioDevice : public AudioDevice {
    Q_OBJECT

public:
    // How long a waiting command waits for GStreamer.
    static constexpr int commandTimeoutMs = 5000;

    // sinkFactory names the GStreamer element that receives the sound; empty
    // for autoaudiosink. A sink with a "sync" property is made to play in
    // real time (fakesink when no sound server can be reached).
    explicit GstAudioDevice(const QString &sinkFactory = {}, QObject *parent = nullptr);
    ~GstAudioDevice() override;

    int open(const QString &path) override;
    QString errorText(int result) const override;
    int play() override;
    int pause() override;
    int resume() override;
    int stop() override;
    int close() override;
    int seekToStart() override;
    MediaMode mode() const override { return mode_; }
    qint64 position() const override;
    qint64 length() const override;

private:
    struct Pipeline;

    int fail(int result, const QString &text);
    bool hasFailure() const;
    int takeFailure(int fallback, const QString &fallbackText);
    int waitForState(int target);
    void onBusError(unsigned generation);
    void onEndOfStream(unsigned generation);

    QString sinkFactory_;
    std::unique_ptr<Pipeline> pipeline_;
    MediaMode mode_ = MediaMode::NotReady;
    bool atEnd_ = false;
    mutable qint64 length_ = -1;
    QHash<int, QString> texts_;
    // Changes whenever a command starts, ends or moves playback: notices of
    // GStreamer's threads posted before it are stale.
    std::atomic<unsigned> generation_{0};
};

} // namespace platform
