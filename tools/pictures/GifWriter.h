#pragma once

#include "platform/graphics/Image.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// Encodes frames of one size as a looping GIF. Colours come from a ramp between two colours; pixels that
// are less than half opaque become transparent, and each frame clears the last one.
class GifWriter {
public:
    struct Ramp {
        std::array<std::uint8_t, 3> from;
        std::array<std::uint8_t, 3> to;
    };

    GifWriter(Ramp ramp, int delayHundredths);

    // Empty when there are no frames or they differ in size.
    std::string encode(const std::vector<gfx::Image>& frames) const;

private:
    static constexpr int colourCount = 32;
    static constexpr int transparentIndex = 0;

    std::vector<std::uint8_t> indicesOf(const gfx::Image& frame) const;

    std::array<std::array<std::uint8_t, 3>, colourCount> m_colours{};
    int m_delayHundredths;
};

} // namespace pictures
