#pragma once

#include "platform/graphics/Image.h"

#include <cstdint>

namespace gfx {

// The size of a picture as its file declares it, stored (before any EXIF turn).
struct PictureSize {
    int width{0};
    int height{0};

    std::uint64_t pixels() const { return std::uint64_t(width) * std::uint64_t(height); }
};

// What a decoder that reads a picture a row at a time hands the rows to.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    // Before any pixel is decoded: the declared size, the size of the rows to come and how they must be
    // turned to show upright. False stops the reading.
    virtual bool begin(PictureSize declared, PictureSize rows, ImageOrientation orientation) = 0;
    // The next row, top to bottom: `rows.width` words in the image's kept form.
    virtual void addRow(std::uint8_t const* words) = 0;
};

} // namespace gfx
