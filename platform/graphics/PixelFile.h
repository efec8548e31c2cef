#pragma once

#include "platform/graphics/Image.h"

#include <filesystem>
#include <string>

namespace gfx {

// Decoded pixels kept on disk so that a picture loads again without decoding: a 24-byte header (the
// magic "RGBAPIX1", width and height as 32-bit little-endian numbers, a 64-bit checksum of the pixels)
// followed by the upright RGBA rows as in memory.

// The bytes of the image's pixel file; empty for an empty image.
std::string encodePixelFile(Image const& image);
// The image stored in a pixel file, with scale 1; empty when the file is missing, of another format,
// truncated, longer than its header says or damaged.
Image readPixelFile(std::filesystem::path const& path);

} // namespace gfx
