#include "FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace core {

void returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // Setting the threshold also fixes it: it no longer rises.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    // Every arena, not only the main heap's top: the web engine's threads
    // allocate from arenas of their own.
    malloc_trim(0);
#endif
}

} // namespace core
