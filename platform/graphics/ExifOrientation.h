#pragma once

#include "platform/graphics/Image.h"

#include <string_view>

namespace gfx {

// The orientation tag of an APP1 segment's payload ("Exif\0\0" and a TIFF block); Up when it has none.
ImageOrientation exifOrientation(std::string_view app1);

} // namespace gfx
