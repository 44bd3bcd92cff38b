#include "exact/FreedMemory.h"

// Any header of the C library says whether it is the GNU one.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kolvane {

void KeepFreedMemoryForCounts() {
#if defined(__GLIBC__)
    // Setting either ends the library's own adjustment of both, so both are set.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

}  // namespace kolvane
