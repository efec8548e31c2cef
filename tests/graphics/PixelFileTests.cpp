/*
 * Round-trips images through encodePixelFile, an atomic write and readPixelFile. It checks that
 * pixels come back upright and that any damaged, resized, truncated or missing file reads as an
 * empty image.
 */
#include "platform/core/AtomicFile.h"
#include "platform/graphics/PixelFile.h"
#include "tests/support/ScratchFolder.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Every pixel different, so that a moved or changed byte shows.
gfx::Image gradient(int width, int height, gfx::ImageOrientation orientation = gfx::ImageOrientation::Up) {
    // Pixel i gets the bytes i, i >> 8, i · 7 and an opaque alpha, so no two pixels of these small
    // images match and premultiplying changes nothing.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {std::uint8_t(i), std::uint8_t(i >> 8), std::uint8_t(i * 7), 255});
    return gfx::Image(width, height, std::move(rgba), 2, orientation);
}

class PixelFileTest : public testing::Test {
protected:
    fs::path written(std::string const& bytes) {
        // Each call overwrites the same file, so one test's cases can run one after another.
        auto path = m_folder / "picture.pixels";
        EXPECT_TRUE(core::writeFileAtomically(path, bytes));
        return path;
    }

    testing_support::ScratchFolder m_folder{"pixels"};
};

TEST_F(PixelFileTest, KeepsTheUprightPixels) {
    auto image = gradient(5, 3);
    auto read = gfx::readPixelFile(written(gfx::encodePixelFile(image)));
    EXPECT_EQ(read.width(), 5);
    EXPECT_EQ(read.height(), 3);
    // The image was made at scale 2, yet the file gives it back at scale 1.
    EXPECT_EQ(read.scale(), 1);
    EXPECT_EQ(read.premultipliedPixels(), image.premultipliedPixels());

    auto turned = gradient(5, 3, gfx::ImageOrientation::Right);
    auto readTurned = gfx::readPixelFile(written(gfx::encodePixelFile(turned)));
    // A 5 x 3 image turned Right is written upright, so it reads back 3 wide with orientation Up.
    EXPECT_EQ(readTurned.orientation(), gfx::ImageOrientation::Up);
    EXPECT_EQ(readTurned.width(), 3);
    EXPECT_EQ(readTurned.premultipliedPixels(), turned.upright().premultipliedPixels());

    EXPECT_TRUE(gfx::encodePixelFile(gfx::Image()).empty());
}

TEST_F(PixelFileTest, DamagedFilesGiveAnEmptyImage) {
    std::string good = gfx::encodePixelFile(gradient(6, 4));
    auto changed = [&](size_t offset, char value) {
        std::string bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    auto withSize = [&](std::uint32_t width, std::uint32_t height) {
        std::string bytes = good;
        // Width and height sit at byte offsets 8 and 12 and are copied in the machine's byte
        // order.
        std::memcpy(bytes.data() + 8, &width, 4);
        std::memcpy(bytes.data() + 12, &height, 4);
        return bytes;
    };
    struct Case {
        char const* what;
        std::string bytes;
    };
    // A 4 x 6 size needs as many bytes as 6 x 4, so the file's length still matches. 0xFFFFFFFF
    // squared times 4 bytes is about 2^66, more than a 64-bit size can hold.
    const Case cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 24)},
        {"short header", good.substr(0, 10)},
        {"truncated", good.substr(0, good.size() - 1)},
        {"longer", good + "x"},
        {"other magic", changed(0, 'X')},
        {"changed pixel", changed(good.size() - 2, char(good[good.size() - 2] ^ 1))},
        {"changed checksum", changed(16, char(good[16] ^ 0x40))},
        {"swapped sizes", withSize(4, 6)},
        {"no width", withSize(0, 4)},
        {"huge", withSize(0xFFFFFFFF, 0xFFFFFFFF)},
        {"not an image", "RGBAPIX1 but nothing more"},
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_TRUE(gfx::readPixelFile(written(test.bytes)).isEmpty());
    }
    // A path to no file, and a path naming the folder itself.
    EXPECT_TRUE(gfx::readPixelFile(m_folder / "missing.pixels").isEmpty());
    EXPECT_TRUE(gfx::readPixelFile(m_folder).isEmpty());
    EXPECT_FALSE(gfx::readPixelFile(written(good)).isEmpty());
}

} // namespace
