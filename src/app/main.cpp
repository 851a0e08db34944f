#include "Application.h"
#include "BuiltInSettings.h"
#include "Program.h"
#include "RealOutsideWorld.h"
#include "core/FreedMemory.h"
#include "desktop/ColorSchemePreference.h"
#include "desktop/SingleInstance.h"
#include "web/page/SiteProfile.h"
#include "desktop/MessageBox.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <optional>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// One run of the program; RESTART_IN is set to the environment to start the
// program again in when it ended so that it starts again.
int runProgram(char **argv, std::optional<QProcessEnvironment> &restartIn)
{
    // The program reads no command line of its own: Qt and its web engine
    // get only the program's name and the engine's switches, in the
    // desktop's colours.
    app::Application application(1, argv, desktop::desktopPrefersDark);
    app::RealOutsideWorld world(application);
    app::Program program(world);

    // One running program per copy and user, settled before anything is
    // asked, written or requested.
    desktop::SingleInstance instance(program.title(), web::webProfileFolder(), application.hasSessionBus());
    switch (instance.claim()) {
    case desktop::SingleInstance::Claim::HandedOver:
        return 0;
    case desktop::SingleInstance::Claim::AlreadyRunning:
        desktop::MessageBox::message(program.title(), QStringLiteral("%1 is already running.").arg(program.title()));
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
        desktop::MessageBox::error(QStringLiteral("Application Error"), text);
        return 1;
    }
    const int status = program.run();
    if (program.restartRequested())
        restartIn = application.forRestart();
    return status;
}

} // namespace

int main(int, char **argv)
{
    core::returnLargeBlocksWhenFreed();
    std::optional<QProcessEnvironment> restartIn;
    const int status = runProgram(argv, restartIn);
    if (restartIn) {
        // The same executable, in the same process, folder and session, in
        // the environment it was started in (with the engine's switches
        // that passed), once this run's windows, engine, lock and bus name
        // are gone (its descriptors close on exec).
        std::vector<QByteArray> variables;
        for (const QString &variable : restartIn->toStringList())
            variables.push_back(variable.toLocal8Bit());
        std::vector<char *> environment;
        for (QByteArray &variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        ::execve("/proc/self/exe", argv, environment.data());
        std::perror("/proc/self/exe");
        return 1;
    }
    return status;
}
