#pragma once

#include "AudioDevice.h"
#include "core/Error.h"

#include <QObject>
#include <QString>
#include <memory>

namespace platform {

// A failed command of the media player: the message is the sound layer's
// text for the failure.
class EMCIDeviceError : public core::Error {
public:
    explicit EMCIDeviceError(const QString &message) : core::Error(message, "EMCIDeviceError") {}
};

// A media player without buttons of its own, in the manner of the Windows
// media player control over the Media Control Interface: one device at a
// time, opened for FileName, played with a notice at the end.
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    using Mode = MediaMode;
    enum class DeviceType { dtAutoSelect, dtAVIVideo, dtCDAudio, dtDAT, dtDigitalVideo, dtMMMovie,
                            dtOther, dtOverlay, dtScanner, dtSequencer, dtVCR, dtVideodisc, dtWaveAudio };

    // The player's fixed settings: no visible buttons, the device type
    // chosen from the file, no opening on creation, rewinding before a play
    // at the end, no sharing of the device.
    static constexpr unsigned VisibleButtons = 0;
    static constexpr DeviceType deviceType = DeviceType::dtAutoSelect;
    static constexpr bool AutoOpen = false;
    static constexpr bool AutoRewind = true;
    static constexpr bool Shareable = false;

    // The device factory makes the device each Open uses; without one the
    // player plays through GStreamer to the desktop's sound server.
    explicit MediaPlayer(QObject *parent = nullptr, AudioDeviceFactory factory = {});
    ~MediaPlayer() override;

    QString fileName() const { return fileName_; }
    void setFileName(const QString &fileName) { fileName_ = fileName; }

    // Closes an open device, then opens FileName and waits until it is
    // ready. Throws EMCIDeviceError when it cannot be opened; no device is
    // open then.
    void Open();
    // Starts playing from the current position (from the start when at the
    // end) and returns; notify() follows at the end of the recording.
    void Play();
    // Pauses while playing, resumes while paused, else does nothing.
    void Pause();
    void Stop();
    void Close();

    bool isOpen() const { return device_ != nullptr; }
    Mode mode() const;
    // Result of the last command, 0 for success, and its text.
    int error() const { return error_; }
    QString errorMessage() const;
    qint64 position() const;
    qint64 length() const;

signals:
    // Playback has ended: the end of the recording, or a failure (error()).
    void notify();

private:
    void store(int result);
    void requireOpen() const;
    void onPlaybackEnded(int result);

    AudioDeviceFactory factory_;
    std::unique_ptr<AudioDevice> device_;
    QString fileName_;
    int error_ = 0;
    QString errorText_;
};

} // namespace platform
