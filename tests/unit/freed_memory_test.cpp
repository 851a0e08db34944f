// Large blocks keep pages of their own: once one is freed, the next of that
// size still goes to the system when freed instead of staying in the heap.
#include "core/FreedMemory.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

TEST(FreedMemory, LargeBlocksAreReturnedWhenFreedEvenAfterALargerOneWas)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the GNU C library's own allocator only";
#else
    core::returnLargeBlocksWhenFreed();
    constexpr std::size_t large = 8 << 20;
    constexpr std::size_t block = 2 << 20;
    // Left to itself, freeing this would raise the threshold to 8 MiB.
    void *first = std::malloc(large);
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, large);
    std::free(first);

    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void *second = std::malloc(block);
    ASSERT_NE(second, nullptr);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + block);
    std::free(second);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);

    core::releaseFreedMemory();
#endif
}

} // namespace
