/*
 * Maps anonymous private memory aligned to a huge-page bound and asks for huge pages over its
 * whole 2 MB stretches; the destructor unmaps what was kept.
 */
#include "platform/core/HugePageBlock.h"

#include <sys/mman.h>
#include <unistd.h>

namespace core {

namespace {

size_t roundedUp(size_t bytes, size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

HugePageBlock::HugePageBlock(size_t bytes) {
    if (bytes == 0)
        return;
    size_t length = roundedUp(bytes, static_cast<size_t>(::sysconf(_SC_PAGESIZE)));
    // Mapped a huge page longer, then cut to start on a huge page's bound.
    void* mapped =
        ::mmap(nullptr, length + hugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    auto base = reinterpret_cast<std::uintptr_t>(mapped);
    auto start = roundedUp(base, hugePageBytes);
    if (start > base)
        ::munmap(mapped, start - base);
    // With 4 KB pages and 5 MB asked for, 7 MB is mapped. The head before the first 2 MB bound and
    // the tail past start + 5 MB are unmapped, leaving exactly 5 MB, of which the first 4 MB are
    // advised.
    size_t after = base + length + hugePageBytes - (start + length);
    if (after > 0)
        ::munmap(reinterpret_cast<void*>(start + length), after);
    m_data = reinterpret_cast<std::uint8_t*>(start);
    m_size = bytes;
    m_mapped = length;
    if (size_t huge = bytes / hugePageBytes * hugePageBytes; huge > 0)
        ::madvise(m_data, huge, MADV_HUGEPAGE);
}

HugePageBlock::~HugePageBlock() {
    if (m_data)
        ::munmap(m_data, m_mapped);
}

} // namespace core
