#pragma once

#include "platform/graphics/Image.h"

#include <string>
#include <string_view>

namespace gfx {

// PNG bytes as pixels; empty when they are no complete PNG.
Image decodePng(std::string_view bytes);
// The image as PNG; empty on failure.
std::string encodePng(Image const& image, PngCompression compression = PngCompression::Small);

} // namespace gfx
