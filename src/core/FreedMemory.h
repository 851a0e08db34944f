#pragma once

namespace core {

// Hands the heap pages that are free again back to the system. Starting the
// web engine and drawing the first frames (under a software renderer, with
// its shader compiler) leave megabytes of freed memory scattered through the
// heaps, which the allocator would otherwise keep resident for the whole run.
void releaseFreedMemory();

} // namespace core
