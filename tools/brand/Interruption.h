#pragma once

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

    // For a wait on other descriptors too (runGuarded): the descriptor that
    // becomes readable when one of the signals has come, the signal taken
    // from it (0 when none has come), and the failure it ends the run with.
    int descriptor() const { return descriptor_; }
    int takeSignal();
    [[noreturn]] static void stop(int signal);

    // The signals it holds back, and the signal mask from before it, which a
    // program it starts gets back.
    static sigset_t heldSignals();
    const sigset_t &maskBefore() const { return previous_; }

private:
    sigset_t previous_;
    int descriptor_ = -1;
    bool committed_ = false;
};

} // namespace brand
