#include "EngineArguments.h"

#include <QByteArray>
#include <QtGlobal>

namespace web {

std::vector<char *> engineArguments(int argc, char **argv)
{
    // QApplication takes its arguments as writable text.
    static char webEngineArgs[] = "--webEngineArgs";
    static char processPerSite[] = "--process-per-site";
    static char noFileSystemApi[] = "--disable-blink-features=FileSystemAccess,FileSystemAccessLocal";
    std::vector<char *> arguments(argv, argv + argc);
    // Where QTWEBENGINE_CHROMIUM_FLAGS is set, Qt gives the engine that
    // variable's switches and ignores those after --webEngineArgs: the
    // program's switches then follow the variable's.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        for (const char *engineSwitch : {processPerSite, noFileSystemApi})
            flags += ' ' + QByteArray(engineSwitch);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    } else {
        for (char *engineSwitch : {webEngineArgs, processPerSite, noFileSystemApi})
            arguments.push_back(engineSwitch);
    }
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace web
