#include "web/page/EngineArguments.h"
#include "web/recovery/OwnPages.h"

#include <QApplication>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <unistd.h>
#include <vector>

namespace {

// A test process that crashes says where: its stack goes to standard error
// (symbols of shared libraries by name, the test's own code as offsets that
// addr2line reads), and the process then ends by the same signal.
void printStackAndEnd(int signal)
{
    void *frames[100];
    const int count = backtrace(frames, 100);
    static const char heading[] = "\n*** fatal signal; the stack at the fault:\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, heading, sizeof heading - 1);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    raise(signal);  // the handler was reset on entry
}

void printStackOnCrash()
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)  // the sanitizers report crashes themselves
    void *warmUp[1];
    backtrace(warmUp, 1);  // loads the unwinder now, not inside the handler
    struct sigaction action = {};
    action.sa_handler = printStackAndEnd;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(signal, &action, nullptr);
#endif
}

} // namespace

// One QApplication for every test of an executable: gui tests run on Qt's
// offscreen platform, unit tests never show anything. The web engine starts
// with the program's own switches (web::engineArguments()).
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    printStackOnCrash();
    web::registerOwnPageScheme();
    std::vector<char *> arguments = web::engineArguments(argc, argv);
    int count = int(arguments.size()) - 1;
    QApplication app(count, arguments.data());
    const int result = RUN_ALL_TESTS();
    if (qEnvironmentVariableIsSet("ZENTRAVO_TEST_END_BEFORE_ENGINE_TEARDOWN")) {
        // Qt WebEngine 6.4 at times crashes in its profile's destructor
        // (ProfileAdapter's) once the profile's pages have loaded and drawn,
        // as the engine tears down at the process's end. The tests that load
        // pages end here, their results written, and leave the rest to the
        // system.
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
