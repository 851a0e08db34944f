#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <signal.h>

namespace brand {

// While the object lives, SIGINT, SIGTERM and SIGHUP do not end the process
// where it stands: they wait in a signalfd, and the run ends at the next
// check() by throwing a BrandFailure with exit code 128 + the signal's
// number, so that the destructors on the way out remove its temporary files
// and folders. Made before them, it goes after them; it then lets through
// a signal that came too late to be checked, unless the output was committed.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    // Throws when one of the signals has come.
    void check();
    // The output is in place: the run has succeeded, and a signal that
    // comes from now on changes nothing. The signals stay blocked until the
    // process ends, so that none ends it as if nothing was written.
    void committed() { committed_ = true; }

    struct Finished {
        int exitCode;       // -1 when the program did not exit by itself
        QByteArray errors;  // what it wrote to its standard error
    };
    // Runs `program` (found on PATH, no shell) with the signals as they were
    // before this object, in a process group of its own, its output thrown
    // away and its standard error kept. When a signal comes meanwhile, the
    // group is ended and waited for, then check() throws. Throws
    // BrandFailure when the program cannot be started.
    Finished run(const QString &program, const QStringList &arguments);
    // The same, its standard output written to `output` (a descriptor the
    // caller keeps) and run in `folder` (the caller's own when empty).
    Finished run(const QString &program, const QStringList &arguments, int output, const QString &folder);

private:
    [[noreturn]] void interrupted(int signal);

    sigset_t previous_;
    int descriptor_ = -1;
    bool committed_ = false;
};

} // namespace brand
