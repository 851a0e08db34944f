#include "FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace core {

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    // Every arena, not only the main heap's top: the web engine's threads
    // allocate from arenas of their own.
    malloc_trim(0);
#endif
}

} // namespace core
