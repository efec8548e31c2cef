/*
 * Wraps libjpeg for three jobs: decoding a whole JPEG held in memory, streaming a file's rows at a
 * reduced size into a PictureRows sink, and encoding an Image. Each public function sets up the
 * codec and an error manager whose exits longjmp back into a worker that called setjmp, then
 * destroys the codec whatever the outcome. Any failure, including std::bad_alloc, becomes an empty
 * result or false. The decoders save APP1 markers to read the EXIF orientation, refuse pictures
 * that are too large or too big for the bytes given, and call core::FrameTurn::giveWay before each
 * row.
 */
#include "platform/graphics/JpegCodec.h"

#include "platform/core/FrameTurn.h"
#include "platform/graphics/ExifOrientation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jerror.h>
#include <jpeglib.h>
#include <new>

// libjpeg reports errors through longjmp. The functions that call setjmp below hold no object with a
// destructor, so the jump skips none; their callers own the buffers and release the codec.

namespace gfx {

namespace {

struct ErrorManager {
    // base must stay first, because libjpeg holds only a pointer to it and fail casts that pointer
    // back to the whole ErrorManager.
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
};

[[noreturn]] void fail(j_common_ptr codec) {
    std::longjmp(reinterpret_cast<ErrorManager*>(codec->err)->jump, 1);
}

// Messages stay out of the console; data that ends early counts as an error, not as a grey bottom.
void emitMessage(j_common_ptr codec, int level) {
    // Negative levels are warnings; every other warning and trace message is dropped.
    if (level < 0 && codec->err->msg_code == JWRN_JPEG_EOF)
        fail(codec);
}

void installErrorManager(ErrorManager& errors) {
    jpeg_std_error(&errors.base);
    errors.base.error_exit = fail;
    errors.base.emit_message = emitMessage;
}

ImageOrientation savedOrientation(jpeg_decompress_struct const& codec) {
    for (auto marker = codec.marker_list; marker; marker = marker->next) {
        // The first APP1 segment giving an orientation other than Up wins, so an earlier APP1
        // segment without one does not hide it.
        if (marker->marker != JPEG_APP0 + 1)
            continue;
        auto orientation =
            exifOrientation({reinterpret_cast<char const*>(marker->data), marker->data_length});
        if (orientation != ImageOrientation::Up)
            return orientation;
    }
    return ImageOrientation::Up;
}

// Whether the bytes can hold a picture of the declared size: every 8 x 8 block of every component takes at
// least one bit of Huffman-coded data (arithmetic coding, which can take less, is not checked).
bool fitsTheData(jpeg_decompress_struct const& codec, std::uint64_t length) {
    if (codec.arith_code)
        return true;
    std::uint64_t blocks = 0;
    for (int i = 0; i < codec.num_components; ++i)
        blocks += std::uint64_t{codec.comp_info[i].width_in_blocks} * codec.comp_info[i].height_in_blocks;
    // Each block needs at least one bit. For example, a 4000 x 3000 greyscale picture has 500 *
    // 375 = 187500 blocks and needs at least 23438 bytes.
    return blocks <= length * 8;
}

// Opaque words 0xAARRGGBB, already as the image keeps them.
constexpr J_COLOR_SPACE keptColorSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// The fewest eighths that keep the longer edge at least `side`; all eight for a picture smaller than that.
unsigned eighthsFor(jpeg_decompress_struct const& codec, int side) {
    std::uint64_t longer = std::max(codec.image_width, codec.image_height);
    for (unsigned eighths = 1; eighths < 8; ++eighths) {
        // The output edge rounds up the way the codec scales. With a longer edge of 4000 and a
        // side of 600, one eighth gives 500 and two give 1000, so the result is 2.
        if ((longer * eighths + 7) / 8 >= std::uint64_t(std::max(side, 1)))
            return eighths;
    }
    return 8;
}

struct Decoded {
    int width{0};
    int height{0};
    ImageOrientation orientation{ImageOrientation::Up};
};

bool readJpeg(jpeg_decompress_struct& codec, ErrorManager& errors, std::string_view bytes,
              std::vector<std::uint8_t>& pixels, Decoded& decoded) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&codec);
    jpeg_mem_src(&codec, reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size());
    // APP1 data of up to 0xFFFF bytes is kept, so savedOrientation can read it once the header is
    // parsed.
    jpeg_save_markers(&codec, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&codec, TRUE);
    decoded.orientation = savedOrientation(codec);
    // These checks run before jpeg_start_decompress, so no pixel buffer is allocated for an
    // oversized or truncated picture.
    if (std::uint64_t{codec.image_width} * codec.image_height > Image::maximumPixels ||
        !fitsTheData(codec, bytes.size()))
        return false;
    codec.out_color_space = keptColorSpace;
    jpeg_start_decompress(&codec);
    size_t stride = size_t{codec.output_width} * 4;
    pixels.resize(stride * codec.output_height);
    while (codec.output_scanline < codec.output_height) {
        core::FrameTurn::giveWay();
        // Each row is decoded straight into its place in the final buffer, so no copy follows.
        JSAMPROW row = pixels.data() + stride * codec.output_scanline;
        jpeg_read_scanlines(&codec, &row, 1);
    }
    jpeg_finish_decompress(&codec);
    decoded.width = static_cast<int>(codec.output_width);
    decoded.height = static_cast<int>(codec.output_height);
    return true;
}

bool readRows(jpeg_decompress_struct& codec, ErrorManager& errors, std::FILE* file, std::uint64_t length,
              int side, PictureRows& rows, std::vector<std::uint8_t>& row) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&codec);
    jpeg_stdio_src(&codec, file);
    jpeg_save_markers(&codec, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&codec, TRUE);
    codec.out_color_space = keptColorSpace;
    // Scaling must be set before jpeg_calc_output_dimensions so that output_width and
    // output_height reflect it.
    codec.scale_num = eighthsFor(codec, side);
    codec.scale_denom = 8;
    jpeg_calc_output_dimensions(&codec);
    PictureSize declared{static_cast<int>(codec.image_width), static_cast<int>(codec.image_height)};
    PictureSize output{static_cast<int>(codec.output_width), static_cast<int>(codec.output_height)};
    // The sink sees the declared size, the scaled size and the orientation before any row, and it
    // can refuse; a refusal ends the read.
    if (!rows.begin(declared, output, savedOrientation(codec)) || !fitsTheData(codec, length))
        return false;
    row.resize(size_t{codec.output_width} * 4);
    jpeg_start_decompress(&codec);
    while (codec.output_scanline < codec.output_height) {
        core::FrameTurn::giveWay();
        JSAMPROW pointer = row.data();
        jpeg_read_scanlines(&codec, &pointer, 1);
        // The same row buffer is reused for every row, so the sink must copy whatever it keeps.
        rows.addRow(row.data());
    }
    jpeg_finish_decompress(&codec);
    return true;
}

bool writeJpeg(jpeg_compress_struct& codec, ErrorManager& errors, Image const& image, int quality,
               std::vector<std::uint8_t>& row, unsigned char*& output, unsigned long& outputSize) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&codec);
    jpeg_mem_dest(&codec, &output, &outputSize);
    codec.image_width = static_cast<JDIMENSION>(image.width());
    codec.image_height = static_cast<JDIMENSION>(image.height());
    // Only three RGB components are written, so the alpha byte is never stored.
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        // This is the index of the first pixel of the row being written.
        size_t first = size_t{codec.next_scanline} * size_t(image.width());
        // Premultiplied colour is the colour over black.
        for (int x = 0; x < image.width(); ++x) {
            auto word = image.premultipliedPixel(first + size_t(x));
            for (int channel = 0; channel < 3; ++channel)
                row[size_t(x) * 3 + channel] = static_cast<std::uint8_t>(word >> (16 - 8 * channel));
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&codec, &rowPointer, 1);
    }
    jpeg_finish_compress(&codec);
    return true;
}

} // namespace

Image decodeJpeg(std::string_view bytes) {
    jpeg_decompress_struct codec{};
    ErrorManager errors;
    installErrorManager(errors);
    codec.err = &errors.base;
    std::vector<std::uint8_t> pixels;
    Decoded decoded;
    bool read = false;
    try {
        read = readJpeg(codec, errors, bytes, pixels, decoded);
    } catch (std::bad_alloc const&) {
    }
    // The codec is destroyed after the worker returns, including after a longjmp out of it.
    jpeg_destroy_decompress(&codec);
    if (!read)
        return {};
    return Image::fromPremultiplied(decoded.width, decoded.height, std::move(pixels), 1, decoded.orientation);
}

bool readJpegRows(std::FILE* file, std::uint64_t length, int side, PictureRows& rows) {
    jpeg_decompress_struct codec{};
    ErrorManager errors;
    installErrorManager(errors);
    codec.err = &errors.base;
    std::vector<std::uint8_t> row;
    bool read = false;
    try {
        read = readRows(codec, errors, file, length, side, rows, row);
    } catch (std::bad_alloc const&) {
    }
    jpeg_destroy_decompress(&codec);
    return read;
}

std::string encodeJpeg(Image const& image, double quality) {
    if (image.isEmpty())
        return {};
    jpeg_compress_struct codec{};
    ErrorManager errors;
    installErrorManager(errors);
    codec.err = &errors.base;
    std::vector<std::uint8_t> row(size_t(image.width()) * 3);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Quality from 0 to 1 becomes libjpeg's 0 to 100, rounded, and values out of range are
    // clamped; 0.75 gives 75.
    int libraryQuality = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    bool written = writeJpeg(codec, errors, image, libraryQuality, row, output, outputSize);
    jpeg_destroy_compress(&codec);
    std::string bytes;
    if (written)
        bytes.assign(reinterpret_cast<char const*>(output), outputSize);
    // The buffer from jpeg_mem_dest is released whether writing succeeded or not; on success, its
    // bytes were copied first.
    std::free(output);
    return bytes;
}

} // namespace gfx
