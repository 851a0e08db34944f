/*
 * Drives the distributor dialog with 500 pseudo-random button clicks while real GStreamer devices
 * play a short recording, then checks that no more than one device existed or was open at a time,
 * that no unexpected message appeared and that resident memory stayed level. A private PulseAudio
 * server supplies the output where it can run. The dialog gets its devices from a factory that
 * hands out counting subclasses, and they all write to one shared tally. Declaration order in the
 * test matters: server, tally and factory reset must outlive the program fixture.
 */
#include "dialogs/db/Tdistributor_form.h"
#include "main_window/TForm1.h"
#include "platform/GstAudioDevice.h"
#include "platform/MediaPlayer.h"
#include "platform/MessageBox.h"
#include "platform/SpeedButton.h"

#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <unistd.h>

using platform::GstAudioDevice;
using platform::MediaMode;
using platform::MessageBox;
using testsupport::Content;
using testsupport::ProgramFixture;
using testsupport::testData;
using testsupport::waitFor;
namespace MediaResult = platform::MediaResult;

namespace {

// Runs a PulseAudio client; its output, or nothing when it failed.
std::optional<QString> pactl(const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    // A client that hangs for ten seconds counts as failed, just like one that crashes or exits
    // with an error.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool soundServerReachable() { return pactl({QStringLiteral("info")}).has_value(); }

// A PulseAudio server of this test's own (its own runtime folder, so that no
// other test's server is touched) with a null sink as the default output.
// Without PulseAudio the devices play into a fakesink that keeps real time.
class SoundServer {
public:
    // Each early return leaves nullSink_ false, which sends the test to the fakesink.
    SoundServer()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() || !runtime_.isValid())
            return;
        // Set before the server starts, because the server and each later pactl call inherit this
        // environment and must agree on the folder.
        qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(runtime_.path()));
        qunsetenv("PULSE_SERVER");
        started_ = QProcess::execute(QStringLiteral("pulseaudio"),
                                     {QStringLiteral("-D"), QStringLiteral("--exit-idle-time=-1"),
                                      QStringLiteral("--system=false"), QStringLiteral("-n"),
                                      QStringLiteral("--load=module-native-protocol-unix"),
                                      QStringLiteral("--load=module-null-sink sink_name=zentravo_reliability")})
                   == 0;
        // The daemon may not accept clients at once, so its socket is polled before the sink is
        // chosen.
        if (!started_ || !waitFor(soundServerReachable, 10000))
            return;
        if (!pactl({QStringLiteral("set-default-sink"), QStringLiteral("zentravo_reliability")}))
            return;
        qputenv("PULSE_SINK", "zentravo_reliability");
        nullSink_ = true;
    }
    // The kill comes before the variables are unset, since it finds the server through the runtime
    // path. The folder itself is removed afterwards, when the members are destroyed.
    ~SoundServer()
    {
        if (started_)
            QProcess::execute(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")});
        qunsetenv("PULSE_RUNTIME_PATH");
        qunsetenv("PULSE_SINK");
    }

    bool nullSink() const { return nullSink_; }

private:
    QTemporaryDir runtime_;
    // Kept apart from nullSink_: a server that started but could not be set up must still be
    // killed.
    bool started_ = false;
    bool nullSink_ = false;
};

// How many of the dialog's devices exist and are open, and the most at once.
struct DeviceCount {
    // made only grows, live and open rise and fall, and the two most fields keep their peaks, so
    // even a brief overlap within one click is caught.
    int made = 0;
    int live = 0;
    int open = 0;
    int mostLive = 0;
    int mostOpen = 0;
};

// The real GStreamer device, counted.
class CountedDevice : public GstAudioDevice {
public:
    CountedDevice(DeviceCount &count, const QString &sink) : GstAudioDevice(sink), count_(count)
    {
        ++count_.made;
        count_.mostLive = std::max(count_.mostLive, ++count_.live);
    }
    ~CountedDevice() override
    {
        // A device may be destroyed while still open, and the base destructor cannot reach this
        // class's close().
        markClosed();
        --count_.live;
    }
    int open(const QString &path) override
    {
        const int result = GstAudioDevice::open(path);
        // Opening an already open device again must not count twice, as one close takes off only
        // one.
        if (result == MediaResult::Success && !open_) {
            open_ = true;
            count_.mostOpen = std::max(count_.mostOpen, ++count_.open);
        }
        return result;
    }
    int close() override
    {
        markClosed();
        return GstAudioDevice::close();
    }

private:
    void markClosed()
    {
        if (open_)
            --count_.open;
        open_ = false;
    }

    // The tally is borrowed, so it must outlive every device that refers to it.
    DeviceCount &count_;
    bool open_ = false;
};

// The second field of statm is resident pages: 5000 pages of 4096 bytes give 20480000. Returns -1
// when it cannot be read.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// Random clicks over the dialog's buttons and the toolbar's Distributor
// command, with the real sound device playing a short recording.
TEST(PlaybackReliability, RandomClicksKeepOneDeviceAndNoUnexpectedError)
{
    SoundServer server;
    if (!server.nullSink())
        RecordProperty("sound", "no PulseAudio server could run: GStreamer plays into a fakesink");
    const QString sink = server.nullSink() ? QString() : QStringLiteral("fakesink");

    DeviceCount count;
    // The factory captures locals by reference, so restore clears it on every exit, including a
    // failed ASSERT.
    Tdistributor_form::setDeviceStandIn([&] { return std::make_unique<CountedDevice>(count, sink); });
    struct RestoreDevice {
        ~RestoreDevice() { Tdistributor_form::setDeviceStandIn({}); }
    } restore;

    Content content = Content::sample();
    content.recording = testsupport::readFile(testData(QStringLiteral("audio/short.mp3")));
    ASSERT_FALSE(content.recording->isEmpty());
    ProgramFixture program(content);
    Tdistributor_form *dialog = distributor_form;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));

    // The values index buttons below and bound the random pick, so both orders must match.
    enum Control { Play, Pause, Stop, Close, Distributor };
    QAbstractButton *const buttons[] = {dialog->SpeedButton1, dialog->SpeedButton2, dialog->SpeedButton3,
                                        dialog->Button1, Form1->SpeedButton2};
    const QString noDevice = QStringLiteral("No MCI device open.");

    // A fixed seed repeats the same draws on each run, though playback timing still varies.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> pick(Play, Distributor);
    std::uniform_int_distribution<int> pause(0, 120);
    constexpr int clicks = 500;
    constexpr int cycle = 50;
    qint64 afterFirstCycle = -1;
    QStringList unexpected;
    int plays = 0;

    for (int i = 1; i <= clicks; ++i) {
        // Drawn even when it is then overridden, which keeps the random sequence independent of
        // the dialog's state.
        int control = pick(random);
        // A hidden dialog's buttons cannot be clicked: the user shows it first.
        if (!dialog->isVisible())
            control = Distributor;
        plays += control == Play;

        // Messages accumulate over the run, so only those from this index on belong to this click.
        const size_t before = MessageBox::shown().size();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        buttons[control]->click();
        QTest::qWait(pause(random));
        // Now and then the recording runs to its end.
        if (i % 97 == 0 && dialog->MediaPlayer->mode() == MediaMode::Playing) {
            EXPECT_TRUE(waitFor([&] { return dialog->MediaPlayer->mode() != MediaMode::Playing; }, 10000));
        }
        MessageBox::clearNextAnswer();
        for (size_t b = before; b < MessageBox::shown().size(); ++b)
            if (MessageBox::shown()[b].text != noDevice)
                unexpected << QStringLiteral("click %1: %2").arg(i).arg(MessageBox::shown()[b].text);

        ASSERT_LE(count.open, 1) << "click " << i;
        if (i == cycle)
            afterFirstCycle = residentBytes();
    }
    const qint64 afterLastCycle = residentBytes();

    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char('\n')).toStdString();
    // One draw in five is Play, about 100 of 500, less those replaced while the dialog was hidden.
    EXPECT_GT(plays, 50);
    EXPECT_EQ(count.mostOpen, 1);
    EXPECT_EQ(count.mostLive, 1);
    EXPECT_GT(count.made, 10);

    // The sound still plays, and closing the dialog stops it.
    if (!dialog->isVisible())
        Form1->SpeedButton2->click();
    dialog->SpeedButton1->click();
    EXPECT_EQ(dialog->MediaPlayer->mode(), MediaMode::Playing);
    EXPECT_TRUE(waitFor([&] { return dialog->MediaPlayer->position() > 200; }));
    if (server.nullSink()) {
        const QString streams =
            pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).value_or(QString());
        // The short listing prints one line per stream, so one newline means one stream.
        EXPECT_EQ(streams.count(QLatin1Char('\n')), 1) << streams.toStdString();
    }
    dialog->Button1->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->MediaPlayer->mode(), MediaMode::Stopped);
    // Closing the dialog stops playback but keeps the device open.
    EXPECT_EQ(count.open, 1);

    RecordProperty("devices_made", count.made);
    RecordProperty("plays", plays);
    RecordProperty("resident_after_first_cycle", QString::number(afterFirstCycle).toStdString());
    RecordProperty("resident_after_last_cycle", QString::number(afterLastCycle).toStdString());
    ASSERT_GT(afterFirstCycle, 0);
    // A pipeline that is never freed keeps about 160 KB: the sixty-odd
    // devices opened after the first cycle would leave ten megabytes behind.
    constexpr qint64 margin = 4 * 1024 * 1024;
    // Four mebibytes is about 26 leaked pipelines at 160 KB each, well under the sixty-odd a
    // steady leak would leave.
    EXPECT_LT(afterLastCycle - afterFirstCycle, margin)
        << "resident memory grew from " << afterFirstCycle << " to " << afterLastCycle << " bytes";
}

} // namespace
