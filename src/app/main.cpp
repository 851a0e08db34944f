#include "Application.h"
#include "BuiltInSettings.h"
#include "Program.h"
#include "core/FreedMemory.h"
#include "desktop/ColorSchemePreference.h"
#include "desktop/SingleInstance.h"
#include "web/page/SiteProfile.h"
#include "widgets/MessageBox.h"

#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace {

// One run of the program; RESTART is set when it ended so that the program
// starts again.
int runProgram(char **argv, bool &restart)
{
    // The program reads no command line of its own: Qt and its web engine
    // get only the program's name and the engine's switches, in the
    // desktop's colours.
    app::Application application(1, argv, desktop::desktopPrefersDark);
    app::Program program;

    // One running program per copy and user, settled before anything is
    // asked, written or requested.
    desktop::SingleInstance instance(program.title(), web::webProfileFolder(), application.hasSessionBus());
    switch (instance.claim()) {
    case desktop::SingleInstance::Claim::HandedOver:
        return 0;
    case desktop::SingleInstance::Claim::AlreadyRunning:
        widgets::MessageBox::message(program.title(), QStringLiteral("%1 is already running.").arg(program.title()));
        return 0;
    case desktop::SingleInstance::Claim::First:
        break;
    }
    QObject::connect(&instance, &desktop::SingleInstance::activationRequested, &instance,
                     [&program] { program.activateMainWindow(); });

    try {
        program.start(app::builtInSettings());
    } catch (const app::StartupFailure &e) {
        const QString text = QStringLiteral("Exception StartupFailure in module %1: %2")
                                 .arg(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(), e.message());
        std::fprintf(stderr, "%s\n", qPrintable(text));
        widgets::MessageBox::error(QStringLiteral("Application Error"), text);
        return 1;
    }
    const int status = program.run();
    restart = program.restartRequested();
    return status;
}

} // namespace

int main(int, char **argv)
{
    core::returnLargeBlocksWhenFreed();
    bool restart = false;
    const int status = runProgram(argv, restart);
    if (restart) {
        // The same executable, in the same process, folder, environment and
        // session, once this run's windows, engine, lock and bus name are
        // gone (its descriptors close on exec).
        ::execv("/proc/self/exe", argv);
        std::perror("/proc/self/exe");
        return 1;
    }
    return status;
}
