/*
 * Drives one audio device at a time and keeps the result and text of the last command. Open makes
 * a device through the factory and adopts it only once it has opened; Play, Pause and Stop throw
 * without one. A failure the device returns to those three is stored, not thrown, and is read
 * through error(). The device's playbackEnded signal reaches onPlaybackEnded, which passes it on
 * as notify.
 */
#include "MediaPlayer.h"

#include "GstAudioDevice.h"

namespace platform {

namespace {

QString unknownErrorText() { return QStringLiteral("Unknown error code"); }

} // namespace

MediaPlayer::MediaPlayer(QObject *parent, AudioDeviceFactory factory)
    : QObject(parent), factory_(std::move(factory))
{
    if (!factory_)
        factory_ = [] { return std::make_unique<GstAudioDevice>(); };
}

MediaPlayer::~MediaPlayer()
{
    if (device_)
        Close();
}

// Copies the text while the device still exists, since errorMessage may be asked for after Close
// has destroyed it.
void MediaPlayer::store(int result)
{
    error_ = result;
    errorText_.clear();
    if (result != MediaResult::Success && device_)
        errorText_ = device_->errorText(result);
}

QString MediaPlayer::errorMessage() const
{
    if (error_ == MediaResult::Success)
        return QStringLiteral("The specified command was carried out.");
    return errorText_.isEmpty() ? unknownErrorText() : errorText_;
}

void MediaPlayer::requireOpen() const
{
    if (!device_)
        throw EMCIDeviceError(QStringLiteral("No MCI device open"));
}

void MediaPlayer::Open()
{
    if (device_)
        Close();
    std::unique_ptr<AudioDevice> device = factory_();
    const int result = device->open(fileName_);
    if (result != MediaResult::Success) {
        // The device is still local and dies with the throw, so its text is taken first; store()
        // would find device_ null.
        const QString text = device->errorText(result);
        device->close();
        error_ = result;
        errorText_ = text;
        throw EMCIDeviceError(text.isEmpty() ? unknownErrorText() : text);
    }
    connect(device.get(), &AudioDevice::playbackEnded, this, &MediaPlayer::onPlaybackEnded);
    device_ = std::move(device);
    store(result);
}

void MediaPlayer::Play()
{
    requireOpen();
    // The GStreamer device reports length() as its position once the end is reached, so the two
    // compare equal there. A failed rewind is stored and nothing plays.
    if (AutoRewind && device_->position() == device_->length()) {
        const int rewound = device_->seekToStart();
        if (rewound != MediaResult::Success) {
            store(rewound);
            return;
        }
    }
    store(device_->play());
}

void MediaPlayer::Pause()
{
    requireOpen();
    switch (device_->mode()) {
    case Mode::Playing:
        store(device_->pause());
        break;
    case Mode::Paused: {
        // Not every device can resume; playing on from the paused position
        // does the same there.
        const int result = device_->resume();
        // The failed resume is not stored; the result of Play takes its place.
        if (result != MediaResult::Success)
            Play();
        else
            store(result);
        break;
    }
    default:
        break;
    }
}

void MediaPlayer::Stop()
{
    requireOpen();
    store(device_->stop());
}

void MediaPlayer::Close()
{
    if (!device_)
        return;
    const int result = device_->close();
    // Has to precede the reset, because store() asks device_ for the text.
    store(result);
    // A device that failed to close is let go all the same: destroying it
    // frees what it holds, and a player never keeps two devices.
    device_.reset();
}

MediaPlayer::Mode MediaPlayer::mode() const { return device_ ? device_->mode() : Mode::NotReady; }

qint64 MediaPlayer::position() const { return device_ ? device_->position() : 0; }

qint64 MediaPlayer::length() const { return device_ ? device_->length() : 0; }

void MediaPlayer::onPlaybackEnded(int result)
{
    // A normal end leaves the last command's result standing.
    if (result != MediaResult::Success)
        store(result);
    emit notify();
}

} // namespace platform
