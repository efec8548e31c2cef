#pragma once

#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gfx {

// PNG bytes as pixels; empty when they are no complete PNG.
Image decodePng(std::string_view bytes);
// The image as PNG; empty on failure.
std::string encodePng(Image const& image, PngCompression compression = PngCompression::Small);
// As PNG, `height` rows of `width` pixels in the image's kept form (premultiplied native-endian 0xAARRGGBB
// words), each row `stride` bytes after the one before: a row at a time, without a copy of the whole.
std::string encodePng(std::uint8_t const* pixels, int width, int height, size_t stride,
                      PngCompression compression);

} // namespace gfx
