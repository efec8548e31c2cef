#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureRows.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace gfx {

// A JPEG or PNG file read small, for a grid of pictures.
struct Thumbnail {
    enum class Status { Made, TooLarge, Unreadable };

    Status status{Status::Unreadable};
    // Made: the whole picture, upright, within a square of the asked side (never enlarged).
    Image image;
    // The declared size, once the header was read.
    PictureSize pictureSize;

    // Reads the file a row at a time, a JPEG at the smallest of the decoder's eighths that still covers the
    // side, so that it takes about one row of the reduced picture besides the result. A picture of more
    // pixels than the cap is refused as TooLarge without being decoded.
    static Thumbnail read(const std::filesystem::path& file, int side, std::uint64_t maximumPixels);
};

// Only the header's size: nothing when the file is no JPEG or PNG.
std::optional<PictureSize> readPictureSize(const std::filesystem::path& file);

} // namespace gfx
