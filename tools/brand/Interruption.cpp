/*
 * Turns SIGINT, SIGTERM and SIGHUP into exceptions thrown at chosen points, and runs child
 * programs under the same rule. The constructor blocks the signals and opens a signalfd; check
 * reads it without waiting, while run polls it beside the pipe from the child's standard error.
 * Both report a signal through interrupted, which throws. previous_, the mask from before the
 * blocking, is given to each child and put back by the destructor.
 */
#include "Interruption.h"

#include "BrandOptions.h"
#include "core/FileNameEncoding.h"
#include "core/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace brand {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The same set serves for blocking, for the signalfd and for the child's default actions. A signal
// that was blocked but absent from the signalfd would wait unseen.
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
    // Blocks while a child still runs, and ends when waitpid fails with something other than
    // EINTR, such as ECHILD once none is left.
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

} // namespace

Interruption::Interruption()
{
    // Blocking comes before the signalfd: a signal that is not blocked takes its usual action
    // instead of waiting to be read.
    const sigset_t set = handledSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
    // Non-blocking, so that check returns at once when no signal has come.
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
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void Interruption::interrupted(int signal)
{
    // Gives the name without "SIG", or null for an unknown number. SIGINT, number 2, becomes
    // "stopped by SIGINT" with exit code 130.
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
    check();
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0)
        throw BrandFailure(QStringLiteral("cannot run %1: %2").arg(program, core::systemErrorText(errno)));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The duplicate at 2 stays open in the program, while both original pipe ends close on exec.
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    const sigset_t handled = handledSignals();
    // A signal mask survives exec. Without the earlier one, the child would start with SIGTERM
    // blocked, and the SIGTERM sent to its group below would not end it.
    posix_spawnattr_setsigmask(&attributes, &previous_);
    posix_spawnattr_setsigdefault(&attributes, &handled);
    // A group of its own: a Ctrl+C at the terminal reaches this process
    // alone, which ends the whole group and waits for it.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    const QByteArray file = core::encodeFileName(program);
    std::vector<QByteArray> encoded{file};
    for (const QString &a : arguments)
        encoded.push_back(core::encodeFileName(a));
    // These pointers borrow the bytes of `encoded`, which must stay alive and unchanged until the
    // spawn.
    std::vector<char *> argv;
    for (QByteArray &a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, file.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(errors[1]);
    // posix_spawnp returns the error number itself. This process's write end is closed by now;
    // left open, it would keep the pipe from reaching its end and the loop below from finishing.
    if (spawned != 0) {
        ::close(errors[0]);
        throw BrandFailure(QStringLiteral("cannot run %1 (%2); install the dpkg package").arg(program, core::systemErrorText(spawned)));
    }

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
            // Past the limit the bytes are still read but dropped, as a full pipe would stall the
            // child. The size is tested before appending, so up to 65535 + 4096 = 69631 bytes can
            // be kept.
            if (n > 0 && finished.errors.size() < 65536)
                finished.errors.append(buffer, n);
            else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                watched[0].fd = -1;
        }
    }
    ::close(errors[0]);
    // The negative number addresses the whole process group, which carries the child's process ID
    // because the group was set to 0 at the spawn.
    if (signal != 0) {
        ::kill(-child, SIGTERM);
        reapAll();
        interrupted(signal);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        finished.exitCode = WEXITSTATUS(status);
    return finished;
}

} // namespace brand
