#include "EngineArguments.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <QtGlobal>

namespace web {

namespace {

constexpr char kForceDarkMode[] = "--force-dark-mode";

} // namespace

std::vector<char *> engineArguments(int argc, char **argv, bool dark)
{
    // QApplication takes its arguments as writable text.
    static char webEngineArgs[] = "--webEngineArgs";
    static char processPerSite[] = "--process-per-site";
    static char noFileSystemApi[] = "--disable-blink-features=FileSystemAccess,FileSystemAccessLocal";
    static char forceDarkMode[sizeof kForceDarkMode];
    std::copy(std::begin(kForceDarkMode), std::end(kForceDarkMode), forceDarkMode);
    std::vector<char *> switches{processPerSite, noFileSystemApi};
    if (dark)
        switches.push_back(forceDarkMode);
    std::vector<char *> arguments(argv, argv + argc);
    // Where QTWEBENGINE_CHROMIUM_FLAGS is set, Qt gives the engine that
    // variable's switches and ignores those after --webEngineArgs: the
    // program's switches then follow the variable's.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        for (const char *engineSwitch : switches)
            flags += ' ' + QByteArray(engineSwitch);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    } else {
        arguments.push_back(webEngineArgs);
        arguments.insert(arguments.end(), switches.begin(), switches.end());
    }
    arguments.push_back(nullptr);
    return arguments;
}

bool engineColorsAreDark()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains(kForceDarkMode);
    return QCoreApplication::arguments().contains(QLatin1String(kForceDarkMode));
}

} // namespace web
