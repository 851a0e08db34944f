#include "platform/GstAudioDevice.h"
#include "platform/MediaPlayer.h"

#include "TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using platform::EMCIDeviceError;
using platform::GstAudioDevice;
using platform::MediaMode;
using platform::MediaPlayer;
using testsupport::testData;
using testsupport::waitFor;
namespace MediaResult = platform::MediaResult;

namespace {

const char *const nullSinkName = "zentravo_test_sink";

// Runs a PulseAudio client; its output, or a null string when it failed.
QString pactl(const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        return {};
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool soundServerReachable() { return !pactl({QStringLiteral("info")}).isNull(); }

// The sound goes to a PulseAudio null sink: the running server's, else one
// of a server started here. Without PulseAudio the device plays into a
// fakesink that keeps real time.
class GstAudioDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!soundServerReachable() && !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
            startedServer = QProcess::execute(QStringLiteral("pulseaudio"),
                                              {QStringLiteral("-D"), QStringLiteral("--exit-idle-time=-1")}) == 0;
            if (startedServer)
                waitFor(soundServerReachable, 10000);
        }
        if (soundServerReachable()) {
            nullSinkModule = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                    QStringLiteral("sink_name=%1").arg(QLatin1String(nullSinkName))})
                                 .trimmed();
        }
        if (!nullSinkModule.isEmpty()) {
            // New streams of this process go to the null sink, whatever the
            // server's default.
            qputenv("PULSE_SINK", nullSinkName);
            sinkFactory.clear();
        } else {
            sinkFactory = QStringLiteral("fakesink");
        }
    }

    static void TearDownTestSuite()
    {
        if (!nullSinkModule.isEmpty())
            pactl({QStringLiteral("unload-module"), nullSinkModule});
        if (startedServer)
            QProcess::execute(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")});
    }

    GstAudioDeviceTest()
        : player(nullptr, [] { return std::make_unique<GstAudioDevice>(sinkFactory); })
    {
        player.setFileName(testData(QStringLiteral("audio/short.mp3")));
    }

    // Streams playing into the null sink; -1 without PulseAudio.
    static int streamsOnNullSink()
    {
        if (nullSinkModule.isEmpty())
            return -1;
        const QString sinks = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
        QString sinkIndex;
        for (const QString &line : sinks.split(u'\n'))
            if (line.section(u'\t', 1, 1) == QLatin1String(nullSinkName))
                sinkIndex = line.section(u'\t', 0, 0);
        int streams = 0;
        const QString inputs = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        for (const QString &line : inputs.split(u'\n'))
            if (!sinkIndex.isEmpty() && line.section(u'\t', 1, 1) == sinkIndex)
                ++streams;
        return streams;
    }

    static QString failureOf(const std::function<void()> &command)
    {
        try {
            command();
        } catch (const EMCIDeviceError &e) {
            return e.message();
        }
        return {};
    }

    inline static bool startedServer = false;
    inline static QString nullSinkModule;
    inline static QString sinkFactory;

    MediaPlayer player;
};

TEST_F(GstAudioDeviceTest, PlayPauseResumeStopAndPlayAgain)
{
    player.Open();
    EXPECT_EQ(player.mode(), MediaMode::Stopped);
    EXPECT_EQ(player.position(), 0);
    EXPECT_GT(player.length(), 2000);
    EXPECT_LT(player.length(), 3500);

    player.Play();
    EXPECT_EQ(player.mode(), MediaMode::Playing);
    ASSERT_TRUE(waitFor([&] { return player.position() > 400; }));
    if (!nullSinkModule.isEmpty()) {
        EXPECT_EQ(streamsOnNullSink(), 1);
    }

    player.Pause();
    EXPECT_EQ(player.mode(), MediaMode::Paused);
    const qint64 paused = player.position();
    EXPECT_FALSE(waitFor([&] { return player.position() != paused; }, 300));

    player.Pause();
    EXPECT_EQ(player.mode(), MediaMode::Playing);
    EXPECT_NEAR(player.position(), paused, 50);
    ASSERT_TRUE(waitFor([&] { return player.position() > paused + 150; }));

    player.Stop();
    EXPECT_EQ(player.mode(), MediaMode::Stopped);
    EXPECT_TRUE(player.isOpen());
    const qint64 stopped = player.position();
    EXPECT_GT(stopped, paused);
    EXPECT_FALSE(waitFor([&] { return player.position() != stopped; }, 300));
    player.Pause();
    EXPECT_EQ(player.mode(), MediaMode::Stopped);

    // The dialog's Play opens the file anew: playback starts from the beginning.
    player.Open();
    player.Play();
    EXPECT_LT(player.position(), 100);
    EXPECT_TRUE(waitFor([&] { return player.position() > 100; }));
    EXPECT_EQ(player.error(), MediaResult::Success);
}

TEST_F(GstAudioDeviceTest, EndOfRecordingLeavesTheDeviceOpenAndStopped)
{
    QSignalSpy notices(&player, &MediaPlayer::notify);
    player.Open();
    player.Play();
    ASSERT_TRUE(waitFor([&] { return notices.count() == 1; }, 10000));
    EXPECT_TRUE(player.isOpen());
    EXPECT_EQ(player.mode(), MediaMode::Stopped);
    EXPECT_EQ(player.position(), player.length());
    EXPECT_EQ(player.error(), MediaResult::Success);

    // Played again without opening: it rewinds and plays from the start.
    player.Play();
    EXPECT_EQ(player.mode(), MediaMode::Playing);
    EXPECT_TRUE(waitFor([&] { return player.position() > 100 && player.position() < 1500; }));

    // Closing while playing ends the sound; no notice follows.
    player.Close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.mode(), MediaMode::NotReady);
    if (!nullSinkModule.isEmpty()) {
        EXPECT_EQ(streamsOnNullSink(), 0);
    }
    EXPECT_FALSE(waitFor([&] { return notices.count() > 1; }, 300));
}

TEST_F(GstAudioDeviceTest, OpenFailuresGiveTheSoundLayersTextAndNoDevice)
{
    struct Case {
        QString file;
        QString message;
        int result;
    };
    // A FIFO of that name once held the UI thread for ever, waiting for a writer.
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("mp3temp.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::vector<Case> cases{
        {fifo, QStringLiteral("The recording is not a regular file."), MediaResult::InvalidFile},
        {folder.path(), QStringLiteral("The recording is not a regular file."), MediaResult::InvalidFile},
        {testData(QStringLiteral("audio/missing.mp3")), QStringLiteral("Resource not found."),
         MediaResult::FileNotFound},
        {testData(QStringLiteral("audio/damaged.mp3")), QStringLiteral("Could not determine type of stream."),
         MediaResult::InvalidFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        player.setFileName(testData(QStringLiteral("audio/short.mp3")));
        player.Open();
        player.Play();

        player.setFileName(c.file);
        EXPECT_EQ(failureOf([&] { player.Open(); }), c.message);
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(player.mode(), MediaMode::NotReady);
        EXPECT_EQ(player.error(), c.result);
        if (!nullSinkModule.isEmpty()) {
            EXPECT_EQ(streamsOnNullSink(), 0);
        }
    }
}

} // namespace
