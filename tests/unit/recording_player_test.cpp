#include "sound/PlayerError.h"
#include "sound/RecordingPlayer.h"

#include "BarePlaybin.h"
#include "FakeAudioSink.h"
#include "PlayerStates.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <optional>

#include <cstdio>
#include <sys/stat.h>

using sound::PlayerError;
using sound::RecordingPlayer;
using State = sound::RecordingPlayer::State;
using testsupport::testData;
namespace FakeAudioSink = testsupport::FakeAudioSink;

namespace {

// The player plays into the test sound output, in real time.
class RecordingPlayerTest : public ::testing::Test {
protected:
    RecordingPlayerTest() { FakeAudioSink::install(); }

    bool reaches(State state, int timeoutMs = 5000) { return states.reaches(state, timeoutMs); }

    static QString failureOf(const std::function<void()> &command)
    {
        try {
            command();
        } catch (const PlayerError &e) {
            return e.message();
        }
        return {};
    }

    const QString recording = testData(QStringLiteral("audio/short.mp3"));
    RecordingPlayer player;
    testsupport::PlayerStates states{&player};
};

TEST_F(RecordingPlayerTest, PlayPauseResumeStopAndOpenAgain)
{
    player.open(recording);
    EXPECT_EQ(player.state(), State::Stopped);
    ASSERT_TRUE(reaches(State::Stopped));

    // Commands return at once; the pipeline follows.
    player.play();
    EXPECT_EQ(player.state(), State::Playing);
    ASSERT_TRUE(reaches(State::Playing));
    const long long rendered = FakeAudioSink::buffersRendered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > 400 && FakeAudioSink::buffersRendered() > rendered; }));

    player.pause();
    EXPECT_EQ(player.state(), State::Paused);
    ASSERT_TRUE(reaches(State::Paused));
    const qint64 paused = player.position();

    player.resume();
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_NEAR(states.positionWhenReached, paused, 100) << "resumed elsewhere than where it paused";
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() > paused + 150; }));

    player.stop();
    EXPECT_EQ(player.state(), State::Stopped);
    ASSERT_TRUE(reaches(State::Stopped));
    EXPECT_TRUE(player.isOpen());
    // Stopped: pause and resume do nothing.
    player.pause();
    player.resume();
    EXPECT_EQ(player.state(), State::Stopped);
    EXPECT_EQ(FakeAudioSink::live(), 1);

    // Opened anew, the recording plays from its beginning, on one output.
    player.open(recording);
    player.play();
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_LT(states.positionWhenReached, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FakeAudioSink::live() == 1; }));
}

TEST_F(RecordingPlayerTest, EndOfRecordingStopsThereAndPlayRewinds)
{
    QSignalSpy ended(&player, &RecordingPlayer::ended);
    QSignalSpy failures(&player, &RecordingPlayer::playbackFailed);
    player.open(recording);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 15000));
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(player.state(), State::Stopped);
    ASSERT_TRUE(reaches(State::Stopped));
    player.pause();
    EXPECT_EQ(player.state(), State::Stopped);

    player.play();
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.position() > 100 && player.position() < 1500; }));

    // Closing while playing ends the sound and releases the output.
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(states.last, State::Closed);
    EXPECT_TRUE(QTest::qWaitFor([] { return FakeAudioSink::live() == 0; }));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(failures.count(), 0);
}

// A recording prepared in the background opens nothing by itself; the next
// open of the same file takes it, on the one output it already has.
TEST_F(RecordingPlayerTest, PreparedRecordingIsTakenByTheNextOpenOfTheSameFile)
{
    QSignalSpy prepared(&player, &RecordingPlayer::prepared);
    player.prepare(recording);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prepared.count() == 1; }, 15000));
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(failureOf([&] { player.pause(); }), QStringLiteral("No MCI device open"));
    EXPECT_EQ(FakeAudioSink::live(), 1);

    player.open(recording);
    ASSERT_TRUE(reaches(State::Stopped));
    EXPECT_EQ(FakeAudioSink::live(), 1);
    const long long rendered = FakeAudioSink::buffersRendered();
    player.play();
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FakeAudioSink::buffersRendered() > rendered; }));
    EXPECT_LT(player.position(), 500);
    EXPECT_EQ(FakeAudioSink::live(), 1);

    // Once per player: what opens later opens anew.
    player.prepare(recording);
    player.close();
    player.open(recording);
    EXPECT_EQ(prepared.count(), 1);
}

// What was prepared is not what plays when the name holds another file by
// the time of the open: the open reads what the name holds now.
TEST_F(RecordingPlayerTest, PreparedRecordingReplacedSinceIsOpenedAnew)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mp3temp.mp3"));
    ASSERT_TRUE(QFile::copy(recording, path));
    QSignalSpy prepared(&player, &RecordingPlayer::prepared);
    player.prepare(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prepared.count() == 1; }, 15000));

    const QString damaged = folder.filePath(QStringLiteral("zeroed.mp3"));
    ASSERT_TRUE(QFile::copy(testData(QStringLiteral("audio/zeroed.mp3")), damaged));
    const QString gstreamersText = testsupport::barePlaybinError(damaged);
    ASSERT_FALSE(gstreamersText.isEmpty());
    ASSERT_EQ(::rename(QFile::encodeName(damaged).constData(), QFile::encodeName(path).constData()), 0);
    QSignalSpy openFailures(&player, &RecordingPlayer::openFailed);
    player.open(path);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return openFailures.count() == 1; }));
    EXPECT_EQ(openFailures.front().front().toString(), gstreamersText);
    EXPECT_FALSE(player.isOpen());
    EXPECT_TRUE(QTest::qWaitFor([] { return FakeAudioSink::live() == 0; }));
}

// Holds the player's preparation at its gate until released; a test that
// ends early releases it.
class HeldPreparation {
public:
    explicit HeldPreparation(RecordingPlayer &player)
    {
        player.setPreparationGate([this, released = release_.get_future().share()] {
            held_ = true;
            released.wait();
        });
    }
    ~HeldPreparation() { release(); }
    bool isHeld(int timeoutMs = 15000) const { return QTest::qWaitFor([&] { return held_.load(); }, timeoutMs); }
    void release()
    {
        if (!released_)
            release_.set_value();
        released_ = true;
    }

private:
    std::promise<void> release_;
    bool released_ = false;
    std::atomic<bool> held_{false};
};

// Play while the recording is being prepared: the open waits for the
// preparation and takes what it made, so one output and one stream play,
// and the commands given meanwhile are carried out once it hands over.
TEST_F(RecordingPlayerTest, PlayDuringThePreparationWaitsForItAndOpensOneStream)
{
    HeldPreparation preparation(player);
    player.prepare(recording);
    ASSERT_TRUE(preparation.isHeld());
    FakeAudioSink::forgetMostStreams();

    player.open(recording);
    player.play();
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(player.state(), State::Playing);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(FakeAudioSink::live(), 0) << "the open did not wait for the preparation";

    const long long rendered = FakeAudioSink::buffersRendered();
    preparation.release();
    ASSERT_TRUE(reaches(State::Playing, 15000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FakeAudioSink::buffersRendered() > rendered; }));
    EXPECT_LT(states.positionWhenReached, 500);
    EXPECT_EQ(FakeAudioSink::live(), 1);

    // Stop and Play again: still one stream at a time.
    player.stop();
    ASSERT_TRUE(reaches(State::Stopped));
    player.open(recording);
    player.play();
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_TRUE(QTest::qWaitFor([] { return FakeAudioSink::live() == 1; }));
    EXPECT_EQ(FakeAudioSink::mostStreamsAtOnce(), 1);
}

// Commands given while the open waits behave as on an open recording, and
// the last one counts; a close ends the wait and keeps what is prepared.
TEST_F(RecordingPlayerTest, CommandsWhileTheOpenWaitsAndACloseThatEndsTheWait)
{
    HeldPreparation preparation(player);
    QSignalSpy prepared(&player, &RecordingPlayer::prepared);
    player.prepare(recording);
    ASSERT_TRUE(preparation.isHeld());
    FakeAudioSink::forgetMostStreams();

    // Missing files are refused at once, as without a preparation.
    EXPECT_EQ(failureOf([&] { player.open(testData(QStringLiteral("audio/missing.mp3"))); }),
              QStringLiteral("Resource not found."));
    EXPECT_FALSE(player.isOpen());

    player.open(recording);
    player.play();
    player.pause();
    EXPECT_EQ(player.state(), State::Paused);
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(failureOf([&] { player.stop(); }), QStringLiteral("No MCI device open"));
    player.open(recording);
    player.play();
    player.pause();

    preparation.release();
    ASSERT_TRUE(reaches(State::Paused, 15000));
    EXPECT_EQ(prepared.count(), 0) << "the waiting open did not take the prepared recording";
    EXPECT_EQ(FakeAudioSink::live(), 1);
    player.resume();
    ASSERT_TRUE(reaches(State::Playing));
    EXPECT_LT(states.positionWhenReached, 500);

    // A close while waiting leaves the preparation for the next open.
    RecordingPlayer other;
    HeldPreparation otherPreparation(other);
    QSignalSpy otherPrepared(&other, &RecordingPlayer::prepared);
    other.prepare(recording);
    ASSERT_TRUE(otherPreparation.isHeld());
    other.open(recording);
    other.play();
    other.close();
    otherPreparation.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherPrepared.count() == 1; }, 15000));
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(FakeAudioSink::live(), 2);
    EXPECT_EQ(FakeAudioSink::mostStreamsAtOnce(), 1);
}

TEST_F(RecordingPlayerTest, CommandsWithNothingOpenRaiseTheDeviceError)
{
    const std::function<void()> commands[] = {[&] { player.play(); }, [&] { player.pause(); },
                                              [&] { player.resume(); }, [&] { player.stop(); }};
    for (const auto &command : commands)
        EXPECT_EQ(failureOf(command), QStringLiteral("No MCI device open"));
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_FALSE(states.last.has_value());
}

// Every failed open, whether known at once or found by GStreamer later,
// leaves nothing open, the recording that played before included.
TEST_F(RecordingPlayerTest, FailedOpensGiveTheLayersTextAndLeaveNothingOpen)
{
    // A FIFO of that name once held the UI thread for ever, waiting for a writer.
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("mp3temp.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroed = testData(QStringLiteral("audio/zeroed.mp3"));
    struct Case {
        QString file;
        QString message;
        bool atOnce;
    };
    const Case cases[] = {
        {fifo, QStringLiteral("The recording is not a regular file."), true},
        {folder.path(), QStringLiteral("The recording is not a regular file."), true},
        {testData(QStringLiteral("audio/missing.mp3")), QStringLiteral("Resource not found."), true},
        // Bytes no GStreamer takes for any stream: the text is GStreamer's own.
        {zeroed, testsupport::barePlaybinError(zeroed), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_FALSE(c.message.isEmpty());
        player.open(recording);
        player.play();
        ASSERT_TRUE(reaches(State::Playing));

        QSignalSpy openFailures(&player, &RecordingPlayer::openFailed);
        EXPECT_EQ(failureOf([&] { player.open(c.file); }), c.atOnce ? c.message : QString());
        EXPECT_EQ(player.path(), c.file);
        if (!c.atOnce) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return openFailures.count() == 1; }));
            EXPECT_EQ(openFailures.front().front().toString(), c.message);
        }
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(states.last, State::Closed);
        EXPECT_EQ(failureOf([&] { player.stop(); }), QStringLiteral("No MCI device open"));
        EXPECT_TRUE(QTest::qWaitFor([] { return FakeAudioSink::live() == 0; }));
        EXPECT_EQ(openFailures.count(), c.atOnce ? 0 : 1);
    }
}

} // namespace
