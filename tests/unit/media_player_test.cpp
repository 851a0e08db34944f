/*
 * Runs MediaPlayer against a fake audio device, so its commands, modes and errors can be checked
 * without sound. The player gets a factory that builds a FakeDevice around a DeviceScript. A test
 * sets faults in that script, calls the player, then compares the commands the fake recorded and
 * the number of open devices with what it expects. Playback does not end by itself: a test ends it
 * through the script's pointer to the current device. Where a whole command list is compared, the
 * setup's commands are cleared first.
 */
#include "platform/MediaPlayer.h"

#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

using platform::AudioDevice;
using platform::EMCIDeviceError;
using platform::MediaMode;
using platform::MediaPlayer;
namespace MediaResult = platform::MediaResult;

namespace {

constexpr int refusedResult = 263;

// What the fake devices of one test share: the commands they were sent, the
// devices open at the moment, and the faults to inject.
struct DeviceScript {
    QStringList commands;
    int openDevices = 0;
    // Set by the newest fake's constructor and null once that fake is destroyed, so a test may use
    // it only while the player holds a device.
    class FakeDevice *current = nullptr;

    // Success lets open() work; any other value is returned by the opens that follow, while a
    // device already open is unaffected.
    int openFailure = MediaResult::Success;
    // Left empty, it stands for a device that has no text for its error, and the player then
    // reports "Unknown error code".
    QString openFailureText;
    bool refusePlay = false;
    bool refuseResume = false;
};

class FakeDevice : public AudioDevice {
public:
    explicit FakeDevice(DeviceScript &script) : script_(script) { script_.current = this; }
    ~FakeDevice() override
    {
        // close() clears open_, so a device closed before its destruction is not subtracted twice.
        if (open_)
            --script_.openDevices;
        // A newer fake may have registered itself already; its pointer must survive the end of the
        // older one.
        if (script_.current == this)
            script_.current = nullptr;
    }

    int open(const QString &path) override
    {
        // Recorded before the fault is looked at, so a failed open shows in the command list too.
        script_.commands << QStringLiteral("open ") + path;
        if (script_.openFailure != MediaResult::Success)
            return script_.openFailure;
        open_ = true;
        ++script_.openDevices;
        mode_ = MediaMode::Stopped;
        return MediaResult::Success;
    }
    QString errorText(int result) const override
    {
        if (result == script_.openFailure)
            return script_.openFailureText;
        return result == refusedResult ? QStringLiteral("The device refused.") : QString();
    }
    int play() override
    {
        script_.commands << QStringLiteral("play");
        if (script_.refusePlay)
            return refusedResult;
        mode_ = MediaMode::Playing;
        return MediaResult::Success;
    }
    int pause() override { return record(QStringLiteral("pause"), MediaMode::Paused); }
    int resume() override
    {
        // The mode stays Paused here, so the player reaches Playing only through the play command
        // it sends next.
        if (script_.refuseResume) {
            script_.commands << QStringLiteral("resume");
            return MediaResult::NotApplicable;
        }
        return record(QStringLiteral("resume"), MediaMode::Playing);
    }
    int stop() override { return record(QStringLiteral("stop"), MediaMode::Stopped); }
    int close() override
    {
        script_.commands << QStringLiteral("close");
        // A device whose open failed is closed as well. Without this check the count would go 1, 0
        // and then -1 in the failed open test.
        if (open_)
            --script_.openDevices;
        open_ = false;
        mode_ = MediaMode::NotReady;
        return MediaResult::Success;
    }
    int seekToStart() override
    {
        script_.commands << QStringLiteral("seek 0");
        position_ = 0;
        return MediaResult::Success;
    }
    MediaMode mode() const override { return mode_; }
    qint64 position() const override { return position_; }
    // Fixed, and play() never advances the position, so the position equals 2000 only after a
    // successful finish().
    qint64 length() const override { return 2000; }

    // The recording ran to its end, or playback failed with the result.
    void finish(int result = MediaResult::Success)
    {
        // A failed playback leaves the position where it was; only a full run moves it to the end.
        if (result == MediaResult::Success)
            position_ = length();
        // Set before the signal, because a directly connected slot runs inside the emit and would
        // otherwise still read the old mode.
        mode_ = MediaMode::Stopped;
        emit playbackEnded(result);
    }

private:
    int record(const QString &command, MediaMode mode)
    {
        script_.commands << command;
        mode_ = mode;
        return MediaResult::Success;
    }

    DeviceScript &script_;
    bool open_ = false;
    MediaMode mode_ = MediaMode::NotReady;
    qint64 position_ = 0;
};

class MediaPlayerTest : public ::testing::Test {
protected:
    MediaPlayerTest()
        : player(nullptr, [this] { return std::make_unique<FakeDevice>(script); })
    {
        player.setFileName(QStringLiteral("/tmp/recording.mp3"));
    }

    // Runs a player command; the message of an EMCIDeviceError, else "".
    static QString failureOf(const std::function<void()> &command)
    {
        try {
            command();
        } catch (const EMCIDeviceError &e) {
            EXPECT_STREQ(e.kind(), "EMCIDeviceError");
            return e.message();
        }
        return {};
    }

    // Declared before the player so that it is destroyed after it: the player's device still
    // writes to the script while it is closed and destroyed.
    DeviceScript script;
    MediaPlayer player;
};

enum class State { NoDevice, Playing, Paused, Stopped };
// The distributor dialog's buttons: Play opens the file anew and plays it;
// closing the dialog stops an open player.
enum class Button { Play, Pause, Stop, CloseDialog };

// One button pressed in one state, with what must hold afterwards; commands lists only what the
// button itself caused.
struct Row {
    State state;
    Button button;
    MediaMode mode;
    QString failure;
    int openDevices;
    QStringList commands;
};

TEST_F(MediaPlayerTest, ButtonsInEveryState)
{
    const QString noDevice = QStringLiteral("No MCI device open");
    const QStringList reopenAndPlay{"close", "open /tmp/recording.mp3", "play"};
    // All four states times four buttons. Pause works as a toggle: it pauses when playing, resumes
    // when paused, and when stopped sends nothing and does not fail. Without a device, Pause and
    // Stop throw, while closing the dialog does not.
    const std::vector<Row> rows{
        {State::NoDevice, Button::Play, MediaMode::Playing, {}, 1, {"open /tmp/recording.mp3", "play"}},
        {State::NoDevice, Button::Pause, MediaMode::NotReady, noDevice, 0, {}},
        {State::NoDevice, Button::Stop, MediaMode::NotReady, noDevice, 0, {}},
        {State::NoDevice, Button::CloseDialog, MediaMode::NotReady, {}, 0, {}},
        {State::Playing, Button::Play, MediaMode::Playing, {}, 1, reopenAndPlay},
        {State::Playing, Button::Pause, MediaMode::Paused, {}, 1, {"pause"}},
        {State::Playing, Button::Stop, MediaMode::Stopped, {}, 1, {"stop"}},
        {State::Playing, Button::CloseDialog, MediaMode::Stopped, {}, 1, {"stop"}},
        {State::Paused, Button::Play, MediaMode::Playing, {}, 1, reopenAndPlay},
        {State::Paused, Button::Pause, MediaMode::Playing, {}, 1, {"resume"}},
        {State::Paused, Button::Stop, MediaMode::Stopped, {}, 1, {"stop"}},
        {State::Paused, Button::CloseDialog, MediaMode::Stopped, {}, 1, {"stop"}},
        {State::Stopped, Button::Play, MediaMode::Playing, {}, 1, reopenAndPlay},
        {State::Stopped, Button::Pause, MediaMode::Stopped, {}, 1, {}},
        {State::Stopped, Button::Stop, MediaMode::Stopped, {}, 1, {"stop"}},
        {State::Stopped, Button::CloseDialog, MediaMode::Stopped, {}, 1, {"stop"}},
    };
    for (const Row &row : rows) {
        // A fresh script and player for each row keep counts, commands and errors from leaking
        // into the next.
        DeviceScript rowScript;
        MediaPlayer rowPlayer(nullptr, [&rowScript] { return std::make_unique<FakeDevice>(rowScript); });
        rowPlayer.setFileName(QStringLiteral("/tmp/recording.mp3"));
        // Paused and Stopped are reached through Playing, as the player would get there in use.
        if (row.state != State::NoDevice) {
            rowPlayer.Open();
            rowPlayer.Play();
        }
        if (row.state == State::Paused)
            rowPlayer.Pause();
        if (row.state == State::Stopped)
            rowPlayer.Stop();
        rowScript.commands.clear();

        const QString failure = failureOf([&] {
            switch (row.button) {
            case Button::Play:
                rowPlayer.Open();
                rowPlayer.Play();
                break;
            case Button::Pause:
                rowPlayer.Pause();
                break;
            case Button::Stop:
                rowPlayer.Stop();
                break;
            case Button::CloseDialog:
                // Stop throws when no device is open, so the dialog has to ask first.
                if (rowPlayer.isOpen())
                    rowPlayer.Stop();
                break;
            }
        });

        // The numbers are enum positions: "state 2, button 1" is Pause pressed while paused.
        SCOPED_TRACE(testing::Message() << "state " << int(row.state) << ", button " << int(row.button));
        EXPECT_EQ(failure, row.failure);
        EXPECT_EQ(rowPlayer.mode(), row.mode);
        EXPECT_EQ(rowScript.openDevices, row.openDevices);
        EXPECT_EQ(rowPlayer.isOpen(), row.openDevices == 1);
        EXPECT_EQ(rowScript.commands, row.commands);
        // Holds for the rows that throw too: a missing device is reported by the exception and not
        // kept as the last error.
        EXPECT_EQ(rowPlayer.error(), MediaResult::Success);
    }
}

TEST_F(MediaPlayerTest, FailedOpenWhilePlayingLeavesNoDeviceAndThrowsTheDeviceText)
{
    struct Case {
        QString deviceText;
        QString message;
    };
    for (const Case &c : {Case{"Resource not found.", "Resource not found."}, Case{{}, "Unknown error code"}}) {
        DeviceScript caseScript;
        MediaPlayer casePlayer(nullptr, [&caseScript] { return std::make_unique<FakeDevice>(caseScript); });
        casePlayer.setFileName(QStringLiteral("/tmp/recording.mp3"));
        casePlayer.Open();
        casePlayer.Play();
        // Set only after the first open succeeded, so the failure hits the reopening while a
        // device is playing.
        caseScript.openFailure = MediaResult::FileNotFound;
        caseScript.openFailureText = c.deviceText;
        caseScript.commands.clear();

        EXPECT_EQ(failureOf([&] { casePlayer.Open(); }), c.message);
        EXPECT_FALSE(casePlayer.isOpen());
        EXPECT_EQ(caseScript.openDevices, 0);
        EXPECT_EQ(casePlayer.mode(), MediaMode::NotReady);
        // The close that follows the failed open must not overwrite the kept error.
        EXPECT_EQ(casePlayer.error(), MediaResult::FileNotFound);
        EXPECT_EQ(casePlayer.errorMessage(), c.message);
        // The playing device was closed before the new one was tried.
        EXPECT_EQ(caseScript.commands,
                  (QStringList{"close", "open /tmp/recording.mp3", "close"}));
    }
}

TEST_F(MediaPlayerTest, RefusedCommands)
{
    // A device that cannot resume plays on from where it paused.
    player.Open();
    player.Play();
    player.Pause();
    script.refuseResume = true;
    script.commands.clear();
    player.Pause();
    // The fake answers resume with NotApplicable and the player falls back to play; that answer is
    // not kept as an error.
    EXPECT_EQ(script.commands, (QStringList{"resume", "play"}));
    EXPECT_EQ(player.mode(), MediaMode::Playing);
    EXPECT_EQ(player.error(), MediaResult::Success);

    // A refused play is kept as the last error and shows nothing.
    player.Stop();
    // Set after the stop, so that the Stopped mode checked below shows the refused play changed
    // nothing.
    script.refusePlay = true;
    EXPECT_EQ(failureOf([&] { player.Play(); }), QString());
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(player.mode(), MediaMode::Stopped);
    EXPECT_EQ(player.error(), refusedResult);
    EXPECT_EQ(player.errorMessage(), QStringLiteral("The device refused."));
}

TEST_F(MediaPlayerTest, EndOfRecordingLeavesTheDeviceStoppedAtTheEndAndPlayRewinds)
{
    QSignalSpy notices(&player, &MediaPlayer::notify);
    player.Open();
    player.Play();
    script.current->finish();

    EXPECT_EQ(notices.count(), 1);
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(player.mode(), MediaMode::Stopped);
    // Both are 2000 here, since finish() moved the fake to its end.
    EXPECT_EQ(player.position(), player.length());
    EXPECT_EQ(script.openDevices, 1);

    script.commands.clear();
    player.Play();
    // The rewind comes from standing at the end; a first play from position 0 sends no seek, as
    // the button table shows.
    EXPECT_EQ(script.commands, (QStringList{"seek 0", "play"}));
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.mode(), MediaMode::Playing);

    // A failure during playback ends it with a notice and the failure kept.
    script.current->finish(refusedResult);
    // The spy keeps counting from the start: one notice for the normal end and one for the
    // failure.
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(player.error(), refusedResult);
    EXPECT_TRUE(player.isOpen());
}

TEST_F(MediaPlayerTest, CloseAndDestructionReleaseTheDevice)
{
    {
        // Shares the fixture's script, whose own player has opened nothing yet, so the count below
        // is this player's alone.
        MediaPlayer local(nullptr, [this] { return std::make_unique<FakeDevice>(script); });
        local.Open();
        local.Play();
        EXPECT_EQ(script.openDevices, 1);
    }
    EXPECT_EQ(script.openDevices, 0);
    // The count alone would not prove a close, because the fake's destructor lowers it too.
    EXPECT_EQ(script.commands.last(), QStringLiteral("close"));

    player.Open();
    player.Close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(script.openDevices, 0);
    // After Close the player behaves as if it had never been opened.
    EXPECT_EQ(failureOf([&] { player.Stop(); }), QStringLiteral("No MCI device open"));
}

} // namespace
