#pragma once

namespace kolvane {

// Counting a world's outcomes makes and drops a few megabytes of tables, world
// after world. The C library hands blocks of more than about a megabyte back
// to the kernel as they are freed, and trims the heap once its free top
// passes twice that; every page taken again then costs a fault, which on a
// virtual machine costs as much as the counting. A program that counts calls
// this once at its start: blocks below 4 MiB come from the heap, and up to
// 32 MiB of freed memory stays there for the next world. Elsewhere than
// with the GNU C library it does nothing.
void KeepFreedMemoryForCounts();

}  // namespace kolvane
