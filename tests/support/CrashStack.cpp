#include "CrashStack.h"

#include <csignal>
#include <execinfo.h>
#include <initializer_list>
#include <unistd.h>

namespace testsupport {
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

} // namespace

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

} // namespace testsupport
