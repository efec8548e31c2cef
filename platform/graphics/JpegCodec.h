#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureRows.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace gfx {

// JPEG bytes as pixels as stored, with the orientation of their EXIF tag; empty when they are no
// complete JPEG.
Image decodeJpeg(std::string_view bytes);
// The image as JPEG at a quality from 0 to 1; empty on failure.
std::string encodeJpeg(Image const& image, double quality);
// An open JPEG file of the given length, read a row at a time and reduced by the decoder to the smallest
// eighth (1/8 to 8/8) whose longer edge is still at least `side`. False when it is no complete JPEG, or
// when the rows stopped it.
bool readJpegRows(std::FILE* file, std::uint64_t length, int side, PictureRows& rows);

} // namespace gfx
