#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfx {

// PNG bytes of `height` rows of pixels in the image's kept form (as encodePng takes them), unfiltered and
// deflated at `level` in bands of rows side by side, one thread each. The bands are joined into the one zlib
// stream a PNG holds (each but the last ends on a byte boundary, so the next starts afresh), so any reader
// reads the file. Empty when deflate fails.
std::string encodePngInBands(std::uint8_t const* pixels, int width, int height, size_t stride, int level,
                             int bands);

} // namespace gfx
