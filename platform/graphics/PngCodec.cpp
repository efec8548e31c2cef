#include "platform/graphics/PngCodec.h"

#include "platform/core/FrameTurn.h"
#include "platform/graphics/PngBands.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <new>
#include <png.h>
#include <sched.h>
#include <vector>

namespace gfx {

namespace {

// A fast PNG is deflated in bands of at least this many rows, at most one a processor and four in all.
constexpr int rowsPerBand = 128;
constexpr int mostBands = 4;
constexpr int fastLevel = 3;

// Deflate gives at most this many bytes for each byte it reads.
constexpr std::uint64_t maximumInflation = 1032;

// Whether the bytes can hold a picture of the declared size: its rows take a filter byte and at least a
// bit for each pixel before compression.
bool fitsTheData(std::uint64_t width, std::uint64_t height, std::uint64_t length) {
    std::uint64_t rowBytes = 1 + (width + 7) / 8;
    return height * rowBytes <= length * maximumInflation;
}

struct Rows {
    std::uint8_t const* pixels;
    int width;
    int height;
    size_t stride;
};

[[noreturn]] void fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Any PNG as 8-bit words 0xAARRGGBB.
void askForStraightWords(png_structp png) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if constexpr (std::endian::native == std::endian::little)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
}

// libpng reports errors through longjmp; this function holds no object with a destructor, so the jump
// skips none.
bool readRows(png_structp png, png_infop info, std::FILE* file, std::uint64_t length, PictureRows& rows,
              std::vector<std::uint8_t>& row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    askForStraightWords(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    bool oddRowsOnly = passes > 1 && height > 1;
    PictureSize declared{static_cast<int>(width), static_cast<int>(height)};
    PictureSize given{declared.width, oddRowsOnly ? declared.height / 2 : declared.height};
    if (!rows.begin(declared, given, ImageOrientation::Up) || !fitsTheData(width, height, length))
        return false;
    row.resize(size_t{width} * 4);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            core::FrameTurn::giveWay();
            png_read_row(png, row.data(), nullptr);
            if (pass == passes - 1 && (!oddRowsOnly || y % 2 == 1)) {
                Image::premultiply(row);
                rows.addRow(row.data());
            }
        }
    }
    png_read_end(png, nullptr);
    return true;
}

void appendBytes(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char const*>(data), length);
}

// libpng reports errors through longjmp; this function holds no object with a destructor, so the jump
// skips none.
bool writePng(png_structp png, png_infop info, Rows rows, std::vector<std::uint8_t>& row,
              std::string& bytes) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(rows.width), png_uint_32(rows.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    for (int y = 0; y < rows.height; ++y) {
        Image::copyAsRgba(rows.pixels + size_t(y) * rows.stride, size_t(rows.width), row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

// Bands for a fast PNG of the given rows: no more than the processors this thread may run on.
int bandsFor(int height) {
    cpu_set_t allowed;
    int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    return std::clamp(height / rowsPerBand, 1, std::clamp(processors, 1, mostBands));
}

} // namespace

Image decodePng(std::string_view bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return {};
    // Words 0xAARRGGBB, premultiplied below.
    png.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    if (std::uint64_t{png.width} * png.height > Image::maximumPixels ||
        !fitsTheData(png.width, png.height, bytes.size())) {
        png_image_free(&png);
        return {};
    }
    std::vector<std::uint8_t> pixels;
    try {
        pixels.resize(PNG_IMAGE_SIZE(png));
    } catch (std::bad_alloc const&) {
        png_image_free(&png);
        return {};
    }
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr))
        return {};
    Image::premultiply(pixels);
    return Image::fromPremultiplied(static_cast<int>(png.width), static_cast<int>(png.height),
                                    std::move(pixels));
}

bool readPngRows(std::FILE* file, std::uint64_t length, PictureRows& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> row;
    bool read = false;
    try {
        read = info && readRows(png, info, file, length, rows, row);
    } catch (std::bad_alloc const&) {
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}

std::string encodePng(Image const& image, PngCompression compression) {
    return encodePng(image.premultipliedPixels().data(), image.width(), image.height(),
                     size_t(image.width()) * 4, compression);
}

std::string encodePng(std::uint8_t const* pixels, int width, int height, size_t stride,
                      PngCompression compression) {
    if (width <= 0 || height <= 0)
        return {};
    // Rows as they are, in bands side by side: made often and read back soon, as screenshots are.
    if (compression == PngCompression::Fast)
        return encodePngInBands(pixels, width, height, stride, fastLevel, bandsFor(height));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string bytes;
    std::vector<std::uint8_t> row(size_t(width) * 4);
    bool written = info && writePng(png, info, {pixels, width, height, stride}, row, bytes);
    png_destroy_write_struct(&png, &info);
    return written ? bytes : std::string();
}

} // namespace gfx
