/*
 * Encodes pictures with encodePngInBands and encodePng and checks the result two ways: zlib alone
 * must inflate the IDAT data to the exact raw size, and decodePng must give back the same
 * premultiplied pixels.
 */
#include "platform/graphics/Image.h"
#include "platform/graphics/PngBands.h"
#include "platform/graphics/PngCodec.h"

#include <cstring>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// A picture of every kind of pixel deflate sees: runs, noise and transparency.
gfx::Image mixedPicture(int width, int height) {
    std::vector<std::uint8_t> rgba;
    // A fixed-seed linear congruential generator, so every run gets the same noise. Blocks of 7
    // rows alternate between smooth runs at full alpha and noise at half alpha.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            bool run = (y / 7) % 2 == 0;
            auto value = std::uint8_t(run ? x * 3 : noise >> 16);
            rgba.insert(rgba.end(),
                        {value, std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(run ? 255 : 128)});
        }
    }
    return gfx::Image(width, height, std::move(rgba));
}

std::uint32_t bigEndianAt(std::string const& bytes, size_t offset) {
    std::uint32_t value = 0;
    // Reads most significant byte first, the order PNG uses for chunk lengths.
    for (size_t index = 0; index < 4; ++index)
        value = value << 8 | std::uint8_t(bytes[offset + index]);
    return value;
}

// The data of the file's IDAT chunk, inflated by zlib itself (which checks the stream's checksum); empty when
// it does not inflate.
std::string inflatedImageData(std::string const& png, size_t expected) {
    // Starts past the 8-byte signature. Each chunk is 4 bytes of length, 4 of type, the data and a
    // 4-byte CRC, which is why the offset steps by 12 + length. Only the first IDAT chunk is
    // inflated, so all of the picture's data must be in that one chunk.
    for (size_t offset = 8; offset + 8 <= png.size();) {
        auto length = bigEndianAt(png, offset);
        if (png.compare(offset + 4, 4, "IDAT") == 0) {
            std::string data(expected, '\0');
            uLongf size = expected;
            auto result = uncompress(reinterpret_cast<Bytef*>(data.data()), &size,
                                     reinterpret_cast<Bytef const*>(png.data() + offset + 8), length);
            // uncompress fails when the output would overflow the buffer, and the size check
            // catches a stream that ends early, so only the exact raw length passes.
            return result == Z_OK && size == expected ? data : std::string();
        }
        offset += 12 + length;
    }
    return {};
}

TEST(PngBandsTest, AnyNumberOfBandsGivesAPngOfThePicture) {
    struct Case {
        int width, height, bands;
    };
    // The 5 x 2 case asks for 4 bands over only 2 rows.
    for (auto [width, height, bands] :
         {Case{37, 300, 1}, Case{37, 300, 3}, Case{64, 515, 4}, Case{5, 2, 4}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height << " in " << bands << " bands");
        auto picture = mixedPicture(width, height);
        auto png = gfx::encodePngInBands(picture.premultipliedPixels().data(), width, height,
                                         size_t(width) * 4, 3, bands);
        // Raw PNG data is one filter byte per row plus 4 bytes per pixel: 300 · (37 · 4 + 1) =
        // 44700 in the first case.
        EXPECT_EQ(inflatedImageData(png, size_t(height) * (size_t(width) * 4 + 1)).size(),
                  size_t(height) * (size_t(width) * 4 + 1));
        auto decoded = gfx::decodePng(png);
        ASSERT_EQ(decoded.width(), width);
        ASSERT_EQ(decoded.height(), height);
        EXPECT_EQ(decoded.premultipliedPixels(), picture.premultipliedPixels());
    }
}

// Rows are read `stride` bytes apart, as from a canvas wider than the picture.
TEST(PngBandsTest, RowsAreTakenAStrideApart) {
    auto picture = mixedPicture(20, 260);
    // Each 96-byte row holds 80 bytes of pixels (20 · 4) and 16 bytes of 0xEE that must not reach
    // the file.
    std::vector<std::uint8_t> padded(size_t(260) * 96, 0xEE);
    for (int y = 0; y < 260; ++y)
        std::memcpy(padded.data() + size_t(y) * 96, picture.premultipliedPixels().data() + size_t(y) * 80,
                    80);
    auto decoded = gfx::decodePng(gfx::encodePng(padded.data(), 20, 260, 96, gfx::PngCompression::Fast));
    EXPECT_EQ(decoded.premultipliedPixels(), picture.premultipliedPixels());
}

} // namespace
