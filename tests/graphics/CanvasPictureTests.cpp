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

// The canvas keeps a drawing surface per picture within a bound on their bytes: pictures of more bytes than
// that, drawn in turn and then once more, each show their own pixels every time.
TEST(CanvasPictureTest, PicturesPastTheBoundOfTheirSurfacesDrawRightEachTime) {
    std::vector<std::shared_ptr<const gfx::Image>> pictures;
    for (std::uint8_t shade : {40, 80, 120, 160, 200})
        pictures.push_back(grey(1100, 1000, shade));
    gfx::Canvas canvas(8, 8, 1);
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& picture : pictures) {
            canvas.drawImage(picture, {0, 0, 8, 8}, gfx::ContentMode::ScaleToFill, {});
            std::uint32_t shade = picture->pixels()[0];
            EXPECT_EQ(canvas.image().pixelAt(4, 4), shade << 24 | shade << 16 | shade << 8 | 0xFF) << shade;
        }
    }
}

} // namespace
