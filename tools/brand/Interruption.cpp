#include "Interruption.h"

#include "BrandOptions.h"
#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brand {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kSignals)
        sigaddset(&set, s);
    return set;
}


// Reaps every child, those of the tool's children that were left to it
// included (the tool is their subreaper).
void reapAll()
{
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

} // namespace

Interruption::Interruption()
{
    const sigset_t set = handledSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    descriptor_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (descriptor_ < 0)
        throw BrandFailure(QStringLiteral("cannot watch for signals: %1").arg(core::systemErrorText(errno)));
    // Grandchildren whose parent (dpkg-deb) is ended come to this process, so
    // that it can wait for them before it removes the folder they write in.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

Interruption::~Interruption()
{
    ::close(descriptor_);
    if (!committed_)
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void Interruption::interrupted(int signal)
{
    const char *name = ::sigabbrev_np(signal);
    throw BrandFailure(QStringLiteral("stopped by SIG%1; nothing was written").arg(QString::fromLatin1(name ? name : "?")),
                       128 + signal);
}

void Interruption::check()
{
    signalfd_siginfo info {};
    if (::read(descriptor_, &info, sizeof info) == ssize_t(sizeof info))
        interrupted(int(info.ssi_signo));
}

Interruption::Finished Interruption::run(const QString &program, const QStringList &arguments)
{
    return run(program, arguments, -1, QString());
}

Interruption::Finished Interruption::run(const QString &program, const QStringList &arguments, int output,
                                         const QString &folder)
{
    check();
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
    if (child == 0) {
        // The guard: it leads a process group of its own, in which the
        // program and everything it starts run, and ends the whole group
        // when this process ends (its parent-death signal), also by SIGKILL,
        // or when this process ends the group. A Ctrl+C at the terminal
        // reaches this process alone, which then ends the group.
        ::close(errors[0]);
        ::close(descriptor_);
        ::setpgid(0, 0);
        sigset_t waited = handledSignals();
        sigaddset(&waited, SIGCHLD);
        ::sigprocmask(SIG_BLOCK, &waited, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != self)
            ::kill(0, SIGKILL);
        const pid_t worker = ::fork();
        if (worker == 0) {
            ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
            const int input = ::open("/dev/null", O_RDONLY);
            const int standardOutput = output >= 0 ? output : ::open("/dev/null", O_WRONLY);
            if (input < 0 || standardOutput < 0 || ::dup2(input, 0) < 0 || ::dup2(standardOutput, 1) < 0 ||
                ::dup2(errors[1], 2) < 0 || (!folder.isEmpty() && ::chdir(workingFolder.constData()) != 0))
                ::_exit(127);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(errors[1]);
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
    ::close(errors[1]);

    Finished finished{-1, {}};
    int signal = 0;
    pollfd watched[] = {{errors[0], POLLIN, 0}, {descriptor_, POLLIN, 0}};
    while (watched[0].fd >= 0) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[1].revents & POLLIN) {
            signalfd_siginfo info {};
            if (::read(descriptor_, &info, sizeof info) == ssize_t(sizeof info)) {
                signal = int(info.ssi_signo);
                break;
            }
        }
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
        interrupted(signal);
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
