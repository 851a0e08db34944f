/*
 * Keeps the last state a player signals and its position then, so that reaches can spin the event
 * loop until that state matches.
 */
#include "PlayerStates.h"

#include <QDeadlineTimer>
#include <QSignalSpy>

namespace testsupport {

PlayerStates::PlayerStates(sound::RecordingPlayer *player) : player_(player)
{
    connect(player, &sound::RecordingPlayer::stateChanged, this, [this](sound::RecordingPlayer::State state) {
        last = state;
        positionWhenReached = player_->position();
    });
}

bool PlayerStates::reaches(sound::RecordingPlayer::State state, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QSignalSpy changes(player_, &sound::RecordingPlayer::stateChanged);
    // A state already in last succeeds at once, without waiting.
    while (last != state)
        if (deadline.hasExpired() || !changes.wait(int(deadline.remainingTime())))
            return false;
    return true;
}

} // namespace testsupport
