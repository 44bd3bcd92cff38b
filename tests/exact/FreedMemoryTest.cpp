#include "exact/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kolvane {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// How many blocks the C library holds by mapping them alone, as it does with
// those above its threshold; they go back to the kernel when freed.
std::size_t MappedBlocks() {
    return mallinfo2().hblks;
}

// A block a few megabytes long comes from the heap, where its memory stays
// for the next world once freed; one far longer is still mapped alone.
TEST(FreedMemory, BlocksOfACountComeFromTheHeapOnceKept) {
    KeepFreedMemoryForCounts();
    const std::size_t before = MappedBlocks();
    {
        const std::unique_ptr<char[]> table(new char[2 << 20]);
        table[0] = 1;
        EXPECT_EQ(MappedBlocks(), before);
    }
    {
        const std::unique_ptr<char[]> huge(new char[64 << 20]);
        huge[0] = 1;
        EXPECT_EQ(MappedBlocks(), before + 1);
    }
}
#endif

}  // namespace
}  // namespace kolvane
