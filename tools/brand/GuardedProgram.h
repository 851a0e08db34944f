#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brand {

class Interruption;

// How a program run by runGuarded() ended.
struct ProgramEnd {
    int exitCode;       // -1 when the program did not exit by itself
    QByteArray errors;  // what it wrote to its standard error
};

// Runs `program` (found on PATH, no shell) with the signals as they were
// before `interruption`, under a guard: the program and everything it
// starts run in a process group of their own, which the guard ends when
// this process ends, also by SIGKILL. Its output is thrown away and its
// standard error kept. When one of the interruption's signals comes
// meanwhile, the group is ended and waited for, and the run stops as
// Interruption::check() stops it. Throws BrandFailure when the program
// cannot be started.
ProgramEnd runGuarded(Interruption &interruption, const QString &program, const QStringList &arguments);
// The same, its standard output written to `output` (a descriptor the
// caller keeps) and run in `folder` (the caller's own when empty).
ProgramEnd runGuarded(Interruption &interruption, const QString &program, const QStringList &arguments, int output,
                      const QString &folder);

} // namespace brand
