// One start and Exit of the whole program, for valgrind's memcheck: the
// program starts as ProgramFixture starts it (web views and the shell
// hand-off recorded, the outside world swapped), the distributor dialog
// plays and stops its recording on a silent stand-in device, and Exit is
// answered Yes. Everything the start made is released on the way out, so
// that a definite leak valgrind reports is one of ours.
//
// Exit status: 0 when the program ended through Exit, 1 otherwise.
#include "dialogs/db/Tdistributor_form.h"
#include "main_window/TForm1.h"
#include "platform/Application.h"
#include "platform/AudioDevice.h"
#include "platform/MediaPlayer.h"
#include "platform/MessageBox.h"
#include "platform/SpeedButton.h"

#include "ProgramFixture.h"

#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {

// A device that accepts every command and plays nothing.
class SilentDevice : public platform::AudioDevice {
public:
    int open(const QString &path) override
    {
        if (!QFile::exists(path))
            return platform::MediaResult::FileNotFound;
        mode_ = platform::MediaMode::Stopped;
        return platform::MediaResult::Success;
    }
    QString errorText(int) const override { return {}; }
    int play() override { return set(platform::MediaMode::Playing); }
    int pause() override { return set(platform::MediaMode::Paused); }
    int resume() override { return set(platform::MediaMode::Playing); }
    int stop() override { return set(platform::MediaMode::Stopped); }
    int close() override { return set(platform::MediaMode::NotReady); }
    int seekToStart() override { return platform::MediaResult::Success; }
    platform::MediaMode mode() const override { return mode_; }
    qint64 position() const override { return 0; }
    qint64 length() const override { return 1000; }

private:
    int set(platform::MediaMode mode)
    {
        mode_ = mode;
        return platform::MediaResult::Success;
    }
    platform::MediaMode mode_ = platform::MediaMode::NotReady;
};

} // namespace

int main()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Tdistributor_form::setDeviceStandIn([] { return std::make_unique<SilentDevice>(); });

    bool exited = false;
    {
        testsupport::ProgramFixture program;
        QTimer::singleShot(0, [&] {
            Form1->SpeedButton2->click();          // the distributor dialog
            distributor_form->SpeedButton1->click();  // Play
            distributor_form->SpeedButton3->click();  // Stop
            distributor_form->close();
            platform::MessageBox::setNextAnswer(QMessageBox::Yes);
            Form1->SpeedButton1->click();          // Exit, answered Yes
            exited = true;
        });
        // Should the program not end, the run ends here all the same.
        QTimer::singleShot(120'000, [&] {
            exited = false;
            QCoreApplication::exit(1);
        });
        program.application().run();
        if (QFile::exists(program.soundFile()))
            exited = false;
    }
    Tdistributor_form::setDeviceStandIn({});
    std::printf("start and Exit: %s\n", exited ? "done" : "the program did not end through Exit");
    return exited ? 0 : 1;
}
