#pragma once

#include "platform/graphics/Image.h"

#include <string>

namespace pictures {

// A printed label to hold up to a camera or drop onto the window: the product's name over its EAN-13 bars,
// with the digits under them. Empty for a code that is not a valid EAN-13.
class BarcodeCard {
public:
    static constexpr int moduleWidth = 4;
    static constexpr int barHeight = 220;

    BarcodeCard() = delete;
    static gfx::Image paint(const std::string& title, const std::string& digits);
};

} // namespace pictures
