/*
 * Encodes a PNG by deflating bands of rows on separate threads and joining them into one zlib
 * stream. Each band is a raw deflate stream with its own Adler-32. Every band but the last ends
 * with a full flush, which aligns to a byte and drops the window, so the pieces can simply be
 * concatenated. The joined stream gets one zlib header and the combined Adler-32, and it goes into
 * a single IDAT between IHDR, sRGB and IEND.
 */
#include "platform/graphics/PngBands.h"

#include "platform/graphics/Image.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <thread>
#include <vector>
#include <zlib.h>

namespace gfx {

namespace {

constexpr std::string_view signature{"\x89PNG\r\n\x1a\n", 8};
constexpr int colourTypeRgba = 6;
// The first two bytes of a zlib stream: deflate with a 32 KB window, a default level, no preset dictionary.
constexpr std::array<char, 2> zlibHeader{0x78, 0x5e};

struct Rows {
    std::uint8_t const* pixels;
    int width;
    size_t stride;
};

struct Band {
    int firstRow{0};
    int rowCount{0};
    bool last{false};
    std::string deflated;
    // adler32 of nothing is the initial value 1. ok stays false until the whole band is deflated.
    uLong adler{adler32(0, nullptr, 0)};
    bool ok{false};
};

void appendBigEndian(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

void appendChunk(std::string& file, std::string_view type, std::string_view data) {
    appendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    auto start = file.size();
    file.append(type);
    file.append(data);
    auto crc =
        crc32(0, reinterpret_cast<Bytef const*>(file.data() + start), static_cast<uInt>(file.size() - start));
    // The CRC covers the chunk type and data, not the length before them.
    appendBigEndian(file, static_cast<std::uint32_t>(crc));
}

std::string headerChunkData(int width, int height) {
    std::string data;
    appendBigEndian(data, static_cast<std::uint32_t>(width));
    appendBigEndian(data, static_cast<std::uint32_t>(height));
    // 8 bits a channel, RGBA, deflate, adaptive filtering's method, no interlace.
    data += {8, colourTypeRgba, 0, 0, 0};
    return data;
}

// Gives deflate one row and appends what it makes of it to `deflated`.
bool deflateRow(z_stream& stream, std::vector<std::uint8_t>& row, int flush, std::string& deflated) {
    std::array<Bytef, 32768> chunk;
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    int result = Z_OK;
    do {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = deflate(&stream, flush);
        if (result == Z_STREAM_ERROR)
            return false;
        deflated.append(reinterpret_cast<char const*>(chunk.data()), chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    return flush != Z_FINISH || result == Z_STREAM_END;
}

// Deflates the band's rows (each a filter byte, none, then RGBA) as raw deflate, keeping their checksum.
void deflateBand(Rows rows, int level, Band& band) {
    z_stream stream{};
    // Negative window bits give raw deflate with no zlib header or trailer, since the joined
    // stream carries those once.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // Zero-initialised, and only bytes from index 1 on are overwritten, so each row's filter byte
    // stays 0 (filter None).
    std::vector<std::uint8_t> row(size_t(rows.width) * 4 + 1);
    bool ok = true;
    for (int index = 0; index < band.rowCount && ok; ++index) {
        Image::copyAsRgba(rows.pixels + size_t(band.firstRow + index) * rows.stride, size_t(rows.width),
                          row.data() + 1);
        // The checksum covers the filter byte too, as it is part of the uncompressed data.
        band.adler = adler32(band.adler, row.data(), static_cast<uInt>(row.size()));
        bool lastRow = index + 1 == band.rowCount;
        // Only the last row of a band flushes: FINISH for the final band, a full flush for the
        // others.
        int flush = !lastRow ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_FULL_FLUSH;
        ok = deflateRow(stream, row, flush, band.deflated);
    }
    band.ok = ok;
    deflateEnd(&stream);
}

std::vector<Band> bandsOf(int height, int count) {
    // Clamping to the height gives every band at least one row. Height 10 in 3 bands starts them
    // at rows 0, 3 and 6, with 3, 3 and 4 rows.
    count = std::clamp(count, 1, height);
    std::vector<Band> bands;
    for (int index = 0; index < count; ++index) {
        int first = height * index / count;
        int next = height * (index + 1) / count;
        auto& band = bands.emplace_back();
        band.firstRow = first;
        band.rowCount = next - first;
        band.last = index + 1 == count;
    }
    return bands;
}

} // namespace

std::string encodePngInBands(std::uint8_t const* pixels, int width, int height, size_t stride, int level,
                             int bands) {
    if (width <= 0 || height <= 0)
        return {};
    auto parts = bandsOf(height, bands);
    Rows rows{pixels, width, stride};
    {
        // The jthreads join when this block ends, before any band is read. parts is not resized
        // while they run, so the references they hold stay valid.
        std::vector<std::jthread> helpers;
        for (size_t index = 1; index < parts.size(); ++index)
            helpers.emplace_back([&, index] { deflateBand(rows, level, parts[index]); });
        deflateBand(rows, level, parts.front());
    }
    std::string stream(zlibHeader.data(), zlibHeader.size());
    auto adler = adler32(0, nullptr, 0);
    for (auto const& band : parts) {
        if (!band.ok)
            return {};
        stream += band.deflated;
        auto length = static_cast<z_off_t>((size_t(width) * 4 + 1) * size_t(band.rowCount));
        // adler32_combine needs each band's uncompressed length: its rows times one filter byte
        // plus four bytes a pixel.
        adler = adler32_combine(adler, band.adler, length);
    }
    appendBigEndian(stream, static_cast<std::uint32_t>(adler));
    std::string file(signature);
    appendChunk(file, "IHDR", headerChunkData(width, height));
    // sRGB, perceptual intent.
    appendChunk(file, "sRGB", std::string_view("\0", 1));
    appendChunk(file, "IDAT", stream);
    appendChunk(file, "IEND", {});
    return file;
}

} // namespace gfx
