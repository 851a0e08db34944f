#include "GuardedProgram.h"

#include "BrandFailure.h"
#include "Interruption.h"
#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brand {

namespace {

// Reaps every child, those of the tool's children that were left to it
// included (the tool is their subreaper).
void reapAll()
{
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

// The guard, in the child forked from the tool (PARENT): it leads a process
// group of its own, in which the program (ARGV) and everything it starts
// run, and ends the whole group when the tool ends (its parent-death
// signal), also by SIGKILL, or when the tool ends the group. A Ctrl+C at
// the terminal reaches the tool alone, which then ends the group. It exits
// with the program's status, or 128 + the signal that ended it.
[[noreturn]] void becomeGuard(const Interruption &interruption, pid_t parent, char *const argv[], int errorsRead,
                              int errorsWrite, int output, const QByteArray &workingFolder)
{
    ::close(errorsRead);
    ::close(interruption.descriptor());
    ::setpgid(0, 0);
    sigset_t waited = Interruption::heldSignals();
    sigaddset(&waited, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &waited, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::kill(0, SIGKILL);
    const pid_t worker = ::fork();
    if (worker == 0) {
        ::sigprocmask(SIG_SETMASK, &interruption.maskBefore(), nullptr);
        const int input = ::open("/dev/null", O_RDONLY);
        const int standardOutput = output >= 0 ? output : ::open("/dev/null", O_WRONLY);
        if (input < 0 || standardOutput < 0 || ::dup2(input, 0) < 0 || ::dup2(standardOutput, 1) < 0 ||
            ::dup2(errorsWrite, 2) < 0 || (!workingFolder.isEmpty() && ::chdir(workingFolder.constData()) != 0))
            ::_exit(127);
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    ::close(errorsWrite);
    if (worker < 0)
        ::_exit(127);
    for (;;) {
        siginfo_t info {};
        if (::sigwaitinfo(&waited, &info) < 0)
            continue;
        if (info.si_signo != SIGCHLD)
            ::kill(0, SIGKILL);
        int status = 0;
        const pid_t ended = ::waitpid(worker, &status, WNOHANG);
        if (ended == worker)
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
}

} // namespace

ProgramEnd runGuarded(Interruption &interruption, const QString &program, const QStringList &arguments)
{
    return runGuarded(interruption, program, arguments, -1, QString());
}

ProgramEnd runGuarded(Interruption &interruption, const QString &program, const QStringList &arguments, int output,
                      const QString &folder)
{
    interruption.check();
    const QByteArray file = core::encodeFileName(program);
    const QByteArray workingFolder = core::encodeFileName(folder);
    // Looked up before the fork, so that a missing program is said so.
    if (QStandardPaths::findExecutable(program).isEmpty())
        throw BrandFailure(QStringLiteral("cannot run %1 (%2); install the zentravo-copy package with what it "
                                          "depends on")
                               .arg(program, core::systemErrorText(ENOENT)));
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0)
        throw BrandFailure(QStringLiteral("cannot run %1: %2").arg(program, core::systemErrorText(errno)));

    std::vector<QByteArray> encoded{file};
    for (const QString &a : arguments)
        encoded.push_back(core::encodeFileName(a));
    std::vector<char *> argv;
    for (QByteArray &a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t self = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(errors[0]);
        ::close(errors[1]);
        throw BrandFailure(QStringLiteral("cannot run %1: %2").arg(program, core::systemErrorText(error)));
    }
    if (child == 0)
        becomeGuard(interruption, self, argv.data(), errors[0], errors[1], output, workingFolder);
    ::close(errors[1]);

    ProgramEnd finished{-1, {}};
    int signal = 0;
    pollfd watched[] = {{errors[0], POLLIN, 0}, {interruption.descriptor(), POLLIN, 0}};
    while (watched[0].fd >= 0) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if ((watched[1].revents & POLLIN) && (signal = interruption.takeSignal()) != 0)
            break;
        if (watched[0].revents) {
            char buffer[4096];
            const ssize_t n = ::read(errors[0], buffer, sizeof buffer);
            if (n > 0 && finished.errors.size() < 65536)
                finished.errors.append(buffer, n);
            else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                watched[0].fd = -1;
        }
    }
    ::close(errors[0]);
    if (signal != 0) {
        ::kill(-child, SIGTERM);
        reapAll();
        Interruption::stop(signal);
    }
    // Whatever the program left running in its group goes with it; the
    // guard is waited for but kept until then, so that its group's number
    // cannot be taken by another process.
    siginfo_t ended {};
    while (::waitid(P_PID, id_t(child), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) < 128)
        finished.exitCode = WEXITSTATUS(status);
    return finished;
}

} // namespace brand
