/*
 * Cuts the steady clock's reading down to whole milliseconds, dropping any fraction.
 */
#include "MonotonicClock.h"

namespace core {

std::chrono::milliseconds monotonicNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace core
