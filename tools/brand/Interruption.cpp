#include "Interruption.h"

#include "BrandFailure.h"
#include "core/Files.h"

#include <QString>
#include <cerrno>
#include <cstring>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace brand {

sigset_t Interruption::heldSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, s);
    return set;
}

Interruption::Interruption()
{
    const sigset_t set = heldSignals();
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

void Interruption::stop(int signal)
{
    const char *name = ::sigabbrev_np(signal);
    throw BrandFailure(QStringLiteral("stopped by SIG%1; nothing was written").arg(QString::fromLatin1(name ? name : "?")),
                       128 + signal);
}

int Interruption::takeSignal()
{
    signalfd_siginfo info {};
    if (::read(descriptor_, &info, sizeof info) == ssize_t(sizeof info))
        return int(info.ssi_signo);
    return 0;
}

void Interruption::check()
{
    if (const int signal = takeSignal())
        stop(signal);
}

} // namespace brand
