#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::uint32_t red = 0xFF0000FF;
constexpr std::uint32_t white = 0xFFFFFFFF;

// Pixels from (left, top) up to (right, bottom).
struct PixelBox {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A red square of 10 pixels drawn from its nearest pixels, as a kept bitmap is while its view moves, onto
// white, placed at (3.3, 2.6) and scaled one and a half times (so at 3.3 to 18.3 and 2.6 to 17.6), after the
// clipping that `clip` does.
gfx::Image drawnMoving(const std::function<void(gfx::Canvas&)>& clip) {
    gfx::Canvas square(10, 10, 1);
    square.reset({1, 0, 0, 1});
    gfx::Canvas canvas(24, 24, 1);
    canvas.reset({1, 1, 1, 1});
    canvas.translate(3.3, 2.6);
    canvas.scale(1.5, 1.5);
    clip(canvas);
    canvas.drawPixelsTransformed(square, {0, 0}, {}, gfx::Resampling::Nearest);
    return canvas.image();
}

// Under a scale and through clips of rectangles, a moving bitmap fills whole pixels, its edges and the
// clip's at the nearest pixel boundary; a clip gone with its saved state or its group no longer clips.
TEST(CanvasMovingPixelsTest, ABitmapMovedUnderAScaleFillsWholePixelsWithinItsRectangularClip) {
    struct Case {
        std::string name;
        std::function<void(gfx::Canvas&)> clip;
        PixelBox red;
    };
    const Case cases[] = {
        {"unclipped", [](gfx::Canvas&) {}, {3, 3, 18, 18}},
        // At 5.1 to 14.1 and 4.25 to 13.25 in pixels.
        {"clipped",
         [](gfx::Canvas& canvas) {
             canvas.clip({1.2, 1.1, 6, 6});
         },
         {5, 4, 14, 13}},
        {"clipped twice",
         [](gfx::Canvas& canvas) {
             canvas.clipRounded({1.2, 1.1, 6, 6}, 0);
             canvas.clip({4, -5, 20, 20});
         },
         {9, 4, 14, 13}},
        {"clip restored",
         [](gfx::Canvas& canvas) {
             canvas.save();
             canvas.clip({1.2, 1.1, 6, 6});
             canvas.restore();
         },
         {3, 3, 18, 18}},
        {"clip of an ended group",
         [](gfx::Canvas& canvas) {
             canvas.beginGroup();
             canvas.clip({1.2, 1.1, 6, 6});
             canvas.endGroup(1);
         },
         {3, 3, 18, 18}},
    };
    for (const auto& test : cases) {
        auto image = drawnMoving(test.clip);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(image.pixelAt(x, y), test.red.contains(x, y) ? red : white)
                    << test.name << " at " << x << ", " << y;
            }
        }
    }
}

// A clip of another shape (rounded corners) still clips a moving bitmap as it is.
TEST(CanvasMovingPixelsTest, ARoundedClipStillShapesAMovingBitmap) {
    auto image = drawnMoving([](gfx::Canvas& canvas) { canvas.clipRounded({1.2, 1.1, 6, 6}, 3); });
    EXPECT_EQ(image.pixelAt(9, 8), red);
    EXPECT_EQ(image.pixelAt(5, 4), white);
    EXPECT_EQ(image.pixelAt(13, 12), white);
    EXPECT_EQ(image.pixelAt(3, 8), white);
}

} // namespace
