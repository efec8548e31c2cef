#include "platform/graphics/PngCodec.h"

#include <memory>
#include <new>
#include <png.h>

namespace gfx {

namespace {

// Deflate gives at most this many bytes for each byte it reads.
constexpr std::uint64_t maximumInflation = 1032;

// Whether the bytes can hold a picture of the declared size: its rows take a filter byte and at least a
// bit for each pixel before compression.
bool fitsTheData(png_image const& png, std::string_view bytes) {
    std::uint64_t rowBytes = 1 + (std::uint64_t{png.width} + 7) / 8;
    return std::uint64_t{png.height} * rowBytes <= bytes.size() * maximumInflation;
}

} // namespace

Image decodePng(std::string_view bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return {};
    png.format = PNG_FORMAT_RGBA;
    if (std::uint64_t{png.width} * png.height > Image::maximumPixels || !fitsTheData(png, bytes)) {
        png_image_free(&png);
        return {};
    }
    std::vector<std::uint8_t> rgba;
    try {
        rgba.resize(PNG_IMAGE_SIZE(png));
    } catch (std::bad_alloc const&) {
        png_image_free(&png);
        return {};
    }
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr))
        return {};
    return Image(static_cast<int>(png.width), static_cast<int>(png.height), std::move(rgba));
}

std::string encodePng(Image const& image, PngCompression compression) {
    if (image.isEmpty())
        return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    if (compression == PngCompression::Fast)
        png.flags |= PNG_IMAGE_FLAG_FAST;
    // One pass into a buffer of the largest size the PNG can have.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    if (!png_image_write_to_memory(&png, buffer.get(), &size, 0, image.pixels().data(), 0, nullptr))
        return {};
    return std::string(buffer.get(), size);
}

} // namespace gfx
