#pragma once

#include "sound/RecordingPlayer.h"

#include <QObject>
#include <optional>

namespace testsupport {

// The states a recording player reports, the last one kept with where the
// recording stood when it came, and a wait for one in the event loop.
class PlayerStates : public QObject {
public:
    explicit PlayerStates(sound::RecordingPlayer *player);

    // Waits, running the event loop so that the player's bus watch is heard
    // as in the program, until the player reports the state: a failure
    // GStreamer finds comes before that.
    bool reaches(sound::RecordingPlayer::State state, int timeoutMs = 5000);

    std::optional<sound::RecordingPlayer::State> last;
    // Where the recording stood as the last state came, however long the
    // test then takes to look.
    qint64 positionWhenReached = -1;

private:
    sound::RecordingPlayer *player_;
};

} // namespace testsupport
