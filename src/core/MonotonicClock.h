#pragma once

#include <chrono>

namespace core {

// The time since a fixed point in the past, on the system's monotonic clock,
// which neither jumps nor goes back when the wall clock is set: the one clock
// by which the program's "within so many seconds" rules are measured. The
// rules themselves take the time as an argument, so that tests give theirs.
std::chrono::milliseconds monotonicNow();

} // namespace core
