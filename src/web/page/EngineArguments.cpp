#include "EngineArguments.h"

namespace web {

std::vector<char *> engineArguments(int argc, char **argv)
{
    // QApplication takes its arguments as writable text.
    static char webEngineArgs[] = "--webEngineArgs";
    static char processPerSite[] = "--process-per-site";
    static char noFileSystemApi[] = "--disable-blink-features=FileSystemAccess,FileSystemAccessLocal";
    std::vector<char *> arguments(argv, argv + argc);
    for (char *engineSwitch : {webEngineArgs, processPerSite, noFileSystemApi})
        arguments.push_back(engineSwitch);
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace web
