#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<const gfx::Image> grey(int width, int height, std::uint8_t shade) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, shade);
    for (size_t alpha = 3; alpha < rgba.size(); alpha += 4)
        rgba[alpha] = 255;
    return std::make_shared<const gfx::Image>(width, height, std::move(rgba));
}

// The canvas draws from each picture's own pixels: large pictures drawn in turn and then once more each
// show their own pixels every time.
TEST(CanvasPictureTest, LargePicturesDrawnInTurnEachShowTheirOwnPixelsEveryTime) {
    std::vector<std::shared_ptr<const gfx::Image>> pictures;
    for (std::uint8_t shade : {40, 80, 120, 160, 200})
        pictures.push_back(grey(1100, 1000, shade));
    gfx::Canvas canvas(8, 8, 1);
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& picture : pictures) {
            canvas.drawImage(picture, {0, 0, 8, 8}, gfx::ContentMode::ScaleToFill, {});
            std::uint32_t shade = picture->pixelAt(0, 0) >> 24;
            EXPECT_EQ(canvas.image().pixelAt(4, 4), shade << 24 | shade << 16 | shade << 8 | 0xFF) << shade;
        }
    }
}

// A half-transparent pixel shows what is beneath through it; a picture stored turned draws upright.
TEST(CanvasPictureTest, PicturesDrawAsOverWhatIsBeneathAndUpright) {
    // Left red, half transparent; right blue.
    std::vector<std::uint8_t> rgba{255, 0, 0, 128, 0, 0, 255, 255};
    gfx::Canvas canvas(2, 2, 1);
    canvas.reset({1, 1, 1, 1});
    canvas.drawImage(std::make_shared<const gfx::Image>(2, 1, rgba), {0, 0, 2, 1},
                     gfx::ContentMode::ScaleToFill, {});
    EXPECT_EQ(canvas.image().pixelAt(0, 0), 0xFF7F7FFFu);
    EXPECT_EQ(canvas.image().pixelAt(1, 0), 0x0000FFFFu);

    // Stored so that turning it a quarter to the right shows it upright: red above blue.
    auto turned = std::make_shared<const gfx::Image>(2, 1, rgba, 1, gfx::ImageOrientation::Right);
    canvas.reset({1, 1, 1, 1});
    canvas.drawImage(turned, {0, 0, 1, 2}, gfx::ContentMode::ScaleToFill, {});
    EXPECT_EQ(canvas.image().pixelAt(0, 0), 0xFF7F7FFFu);
    EXPECT_EQ(canvas.image().pixelAt(0, 1), 0x0000FFFFu);
}

// A canvas over pixels it does not own (a window's surface) draws into them in points at its scale, row by
// row at their stride, and leaves the bytes past each row alone.
TEST(CanvasPictureTest, ACanvasOverBorrowedPixelsDrawsIntoThemAtTheirStride) {
    constexpr int width = 4, height = 2, stride = 5 * 4;
    constexpr std::uint32_t untouched = 0x12345678;
    std::vector<std::uint32_t> words(stride / 4 * height, untouched);
    {
        gfx::Canvas canvas(reinterpret_cast<unsigned char*>(words.data()), width, height, stride, 2);
        EXPECT_EQ(canvas.width(), 2);
        EXPECT_EQ(canvas.height(), 1);
        canvas.reset({0, 0, 0, 1});
        canvas.fill({1, 0, 1, 1}, {1, 0, 0, 1});
    }
    for (int y = 0; y < height; ++y) {
        const auto* row = words.data() + y * stride / 4;
        EXPECT_EQ(row[0], 0xFF000000u) << y;
        EXPECT_EQ(row[1], 0xFF000000u) << y;
        EXPECT_EQ(row[2], 0xFFFF0000u) << y;
        EXPECT_EQ(row[3], 0xFFFF0000u) << y;
        EXPECT_EQ(row[4], untouched) << y;
    }
}

} // namespace
