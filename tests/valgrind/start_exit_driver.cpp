// One start and Exit of the whole program, for valgrind's memcheck: the
// program starts as ProgramFixture starts it (web views and the shell
// hand-off recorded, the outside world swapped), the distributor dialog
// plays and stops its recording into the test sound output, and Exit is
// answered Yes. Everything the start made is released on the way out, so
// that a definite leak valgrind reports is one of ours.
//
// Exit status: 0 when the program ended through Exit, 1 otherwise.
#include "app/Application.h"
#include "app/Program.h"
#include "desktop/MessageBox.h"
#include "widgets/PictureButton.h"
#include "dialogs/DistributorDialog.h"
#include "windows/MainWindow.h"

#include "FakeAudioSink.h"
#include "ProgramFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <QTimer>
#include <cstdio>


int main(int, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app::Application application(1, argv, [] { return false; });
    testsupport::FakeAudioSink::install();

    bool exited = false;
    {
        testsupport::ProgramFixture program;
        windows::MainWindow &window = program.mainWindow();
        dialogs::DistributorDialog *dialog = window.distributorDialog();
        QTimer::singleShot(0, [&] {
            testsupport::part<widgets::PictureButton>(&window, "distributorButton")->click();
            testsupport::part<widgets::PictureButton>(dialog, "playButton")->click();
            testsupport::part<widgets::PictureButton>(dialog, "stopButton")->click();
            dialog->close();
            desktop::MessageBox::setNextAnswer(QMessageBox::Yes);
            testsupport::part<widgets::PictureButton>(&window, "exitButton")->click();  // answered Yes
            exited = true;
        });
        // Should the program not end, the run ends here all the same.
        QTimer::singleShot(120'000, [&] {
            exited = false;
            QCoreApplication::exit(1);
        });
        program.program().run();
        if (QFile::exists(program.soundFile()))
            exited = false;
    }
    std::printf("start and Exit: %s\n", exited ? "done" : "the program did not end through Exit");
    return exited ? 0 : 1;
}
