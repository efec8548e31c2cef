#pragma once

#include "platform/graphics/Image.h"

#include <string>
#include <string_view>

namespace gfx {

// JPEG bytes as pixels as stored, with the orientation of their EXIF tag; empty when they are no
// complete JPEG.
Image decodeJpeg(std::string_view bytes);
// The image as JPEG at a quality from 0 to 1; empty on failure.
std::string encodeJpeg(Image const& image, double quality);

} // namespace gfx
