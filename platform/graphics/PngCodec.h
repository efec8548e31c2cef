#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureRows.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace gfx {

// PNG bytes as pixels; empty when they are no complete PNG.
Image decodePng(std::string_view bytes);
// An open PNG file of the given length, read a row at a time. An interlaced picture of more than one row
// gives only its odd rows, which its last pass holds whole. False as for readJpegRows.
bool readPngRows(std::FILE* file, std::uint64_t length, PictureRows& rows);

// The image as PNG; empty on failure.
std::string encodePng(Image const& image, PngCompression compression = PngCompression::Small);
// As PNG, `height` rows of `width` pixels in the image's kept form (premultiplied native-endian 0xAARRGGBB
// words), each row `stride` bytes after the one before: a row at a time, without a copy of the whole.
std::string encodePng(std::uint8_t const* pixels, int width, int height, size_t stride,
                      PngCompression compression);

} // namespace gfx
