#include "platform/core/LargePages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace core {

namespace {

constexpr std::uintptr_t hugePageSize = std::uintptr_t{2} << 20;
// glibc's largest mmap threshold: blocks up to this size come from the heap.
constexpr int largestHeapBlock = 32 << 20;
// How much the heap grows beyond a request, so that it grows seldom and in one mapping.
constexpr int heapStretch = 64 << 20;

std::uintptr_t roundedDown(std::uintptr_t address) {
    return address & ~(hugePageSize - 1);
}

std::uintptr_t roundedUp(std::uintptr_t address) {
    return roundedDown(address + hugePageSize - 1);
}

} // namespace

void preferHugePagesForLargeBuffers() {
    // Big blocks from the heap instead of a fresh mapping each, and kept there once freed.
    if (mallopt(M_MMAP_THRESHOLD, largestHeapBlock) == 0 || mallopt(M_TRIM_THRESHOLD, 2 * heapStretch) == 0 ||
        mallopt(M_TOP_PAD, heapStretch) == 0)
        return;
    auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* volatile block = std::malloc(hugePageSize);
    std::free(block);
    auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // The stretch the heap has just grown by, in whole huge pages.
    auto start = roundedUp(before), end = roundedDown(after);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace core
