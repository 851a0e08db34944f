#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// Mode of a media device, numbered as the Media Control Interface numbers
// its modes (MCI_MODE_NOT_READY .. MCI_MODE_OPEN).
enum class MediaMode : int {
    NotReady = 524,
    Stopped = 525,
    Playing = 526,
    Recording = 527,
    Seeking = 528,
    Paused = 529,
    Open = 530,
};

// Result codes of device commands: 0 is success, the others carry the
// numbers of the Media Control Interface's errors of the same meaning.
namespace MediaResult {
inline constexpr int Success = 0;
inline constexpr int Hardware = 262;            // the sound output failed
inline constexpr int UnsupportedFunction = 274; // the device cannot do this
inline constexpr int FileNotFound = 275;
inline constexpr int DeviceNotReady = 276;      // a command did not finish in time
inline constexpr int Internal = 277;
inline constexpr int InvalidFile = 296;         // the file is no recording the device can play
inline constexpr int NotApplicable = 302;       // the command does not apply in this mode
} // namespace MediaResult

// One open recording on a sound device: the commands a media player sends
// to it. Every command runs on the UI thread; the commands that wait
// (open, pause, stop, close) return once the device has carried them out.
// The end of playback is reported on the UI thread through playbackEnded.
class AudioDevice : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~AudioDevice() override;

    // Opens the recording and waits until it is ready to play.
    virtual int open(const QString &path) = 0;
    // The device's own text for a result it returned, or an empty string
    // when it has none.
    virtual QString errorText(int result) const = 0;

    // Starts playing from the current position and returns at once.
    virtual int play() = 0;
    virtual int pause() = 0;
    virtual int resume() = 0;
    // Stops at the current position.
    virtual int stop() = 0;
    virtual int close() = 0;
    virtual int seekToStart() = 0;

    virtual MediaMode mode() const = 0;
    // Position and length in milliseconds; at the end of the recording the
    // position equals the length.
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;

signals:
    // Playback ended: result 0 when the end of the recording was reached
    // (the device is then stopped at the end), else the failure's result.
    void playbackEnded(int result);
};

using AudioDeviceFactory = std::function<std::unique_ptr<AudioDevice>()>;

} // namespace platform
