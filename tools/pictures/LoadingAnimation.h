#pragma once

#include "platform/graphics/Image.h"

#include <string>
#include <vector>

namespace pictures {

// The spinner shown over pictures that are still loading: a ring of dots whose bright dot goes round.
class LoadingAnimation {
public:
    LoadingAnimation() = delete;

    static std::vector<gfx::Image> frames();
    // The frames as a looping GIF.
    static std::string encode();
};

} // namespace pictures
