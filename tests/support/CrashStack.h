#pragma once

namespace testsupport {

// From now on a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) prints the
// test process's stack to standard error before the process ends by that
// signal. Under the sanitizers, which report crashes themselves, nothing.
void printStackOnCrash();

} // namespace testsupport
