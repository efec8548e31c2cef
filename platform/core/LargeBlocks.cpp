#include "platform/core/LargeBlocks.h"

#include <malloc.h>

namespace core {

namespace {

constexpr int ownMappingFrom = 128 << 10;

} // namespace

void giveLargeBlocksBackWhenFreed() {
    // Setting the threshold also stops its adjustment.
    mallopt(M_MMAP_THRESHOLD, ownMappingFrom);
}

void keepOneHeapForAllThreads() {
    mallopt(M_ARENA_MAX, 1);
}

void giveFreedPagesBack() {
    malloc_trim(0);
}

} // namespace core
