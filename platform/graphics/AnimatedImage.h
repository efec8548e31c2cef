#pragma once

#include "platform/graphics/Image.h"

#include <string_view>
#include <vector>

namespace gfx {

// The frames of an animation, each a whole picture of the animation's size, with how long it shows.
class AnimatedImage {
public:
    struct Frame {
        Image image;
        double delaySeconds{0};
    };

    // Decodes GIF bytes; no frames when they are no readable GIF.
    static AnimatedImage decodeGif(std::string_view bytes);

    bool isEmpty() const { return m_frames.empty(); }
    std::vector<Frame> const& frames() const { return m_frames; }

private:
    std::vector<Frame> m_frames;
};

} // namespace gfx
