#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

// Zeroed memory of a mapping of its own, whose whole 2 MB stretches lie on huge pages where the system gives
// them on request: touching a fresh block of a few megabytes (a canvas of the screen's size) then takes a
// few page faults rather than hundreds. The resident size is the same as a plain block's.
class HugePageBlock {
public:
    static constexpr size_t hugePageBytes = size_t{2} << 20;

    explicit HugePageBlock(size_t bytes);
    ~HugePageBlock();
    HugePageBlock(const HugePageBlock&) = delete;
    HugePageBlock& operator=(const HugePageBlock&) = delete;

    // Nothing when the system gave no memory.
    std::uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    std::uint8_t* m_data{nullptr};
    size_t m_size{0};
    size_t m_mapped{0};
};

} // namespace core
