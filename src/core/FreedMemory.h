#pragma once

namespace core {

// Gives every block of 1 MiB or more pages of its own, which go back to the
// system the moment the block is freed. The allocator would otherwise raise
// its threshold for that (128 KiB at first) each time such a block is freed,
// up to 32 MiB, and carve the large short-lived buffers of start-up (window
// surfaces, decoded pictures, a software renderer's textures) from the heap,
// where the pages they leave stay resident among live objects. Below 1 MiB
// the blocks are many and short-lived enough that mapping each one costs
// drawing time. Called first thing, before any thread starts.
void returnLargeBlocksWhenFreed();

// Hands the heap pages that are free again back to the system. Starting the
// web engine and drawing the first frames (under a software renderer, with
// its shader compiler) leave megabytes of freed memory scattered through the
// heaps, which the allocator would otherwise keep resident for the whole run.
void releaseFreedMemory();

} // namespace core
