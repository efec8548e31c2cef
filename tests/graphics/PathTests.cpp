/*
 * Checks path geometry and filling: where roundCorner puts its tangent points and centre, which
 * elements arcTo adds, and how a Canvas fills, patterns, clips and shades a strip with a window
 * cut out of it. Pixels read back packed as 0xRRGGBBAA, so the colour {1, 0, 0, 1} reads as red.
 */
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

namespace {

using gfx::Point;

constexpr std::uint32_t red = 0xFF0000FF;
constexpr std::uint32_t clear = 0;

// Compares both coordinates to within 1e-3, which is enough for the four-decimal expected values
// below.
void expectNear(Point actual, Point expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST(PathTest, ACornerIsRoundedWhereTheCircleTouchesBothLines) {
    struct Case {
        Point from, corner, to;
        double radius;
        Point start, end, centre;
        bool increasing;
    };
    // The lines are treated as endless, so tangent points may fall outside the segments: in the
    // first case the start (-3, 45) lies behind from and the end (5, 37) lies beyond to. In the
    // third case the turn is 45 degrees, so each tangent point is 10 · tan(22.5°) ≈ 4.1421 from
    // the corner: 10 − 4.1421 = 5.8579 on the way in, and (10, 0) + 4.1421 · (0.7071, 0.7071) on
    // the way out.
    for (const auto& c : {
             // The tab window's lower left flare and upper left corner.
             Case{{0, 45}, {5, 45}, {5, 40}, 8, {-3, 45}, {5, 37}, {-3, 37}, false},
             Case{{5, 5}, {5, 0}, {10, 0}, 12, {5, 12}, {17, 0}, {17, 12}, true},
             // An obtuse corner of 135 degrees.
             Case{{0, 0}, {10, 0}, {20, 10}, 10, {5.8579, 0}, {12.9289, 2.9289}, {5.8579, 10}, true},
         }) {
        auto corner = gfx::Path::roundCorner(c.from, c.corner, c.to, c.radius);
        ASSERT_TRUE(corner);
        expectNear(corner->start, c.start, "start");
        expectNear(corner->end, c.end, "end");
        expectNear(corner->centre, c.centre, "centre");
        // In all three cases increasing matches the sign of the cross product of the in and out
        // directions: (0,-1)×(1,0) = 1 and (1,0)×(1,1) = 1 give true, while (1,0)×(0,-1) = -1
        // gives false.
        EXPECT_EQ(corner->increasing, c.increasing);
    }
    // Collinear lines, and a from point equal to the corner, both leave no corner to round.
    EXPECT_FALSE(gfx::Path::roundCorner({0, 0}, {5, 0}, {10, 0}, 4)) << "straight on";
    EXPECT_FALSE(gfx::Path::roundCorner({5, 0}, {5, 0}, {10, 3}, 4)) << "no line into the corner";
}

TEST(PathTest, ArcToDrawsALineToTheTangentThenTheArc) {
    gfx::Path path;
    path.moveTo({0, 45});
    // From the current point (0, 45), this call adds a line to the tangent at (-3, 45) and then
    // the arc. The next call's corner equals its end, so it adds only a line, which gives moveTo,
    // line, arc, line.
    path.arcTo({5, 45}, {5, 40}, 8);
    path.arcTo({7, 20}, {7, 20}, 3);
    using Kind = gfx::Path::Element::Kind;
    ASSERT_EQ(path.elements().size(), 4u);
    EXPECT_EQ(path.elements()[1].kind, Kind::Line);
    expectNear(path.elements()[1].point, {-3, 45}, "line to the first tangent");
    EXPECT_EQ(path.elements()[2].kind, Kind::Arc);
    EXPECT_EQ(path.elements()[3].kind, Kind::Line) << "nothing to round: a line to the corner";
    expectNear(*path.currentPoint(), {7, 20}, "current point");
}

// A 40 x 20 strip with a 10 x 10 window cut out of it, drawn in one go.
gfx::Path stripWithWindow() {
    gfx::Path path;
    // Both rectangles are traced in the same turning direction, so inside the window the winding
    // count is 2 and the even-odd count is even.
    for (auto [x, y, w, h] : {std::array<double, 4>{0, 0, 40, 20}, {10, 5, 10, 10}}) {
        path.moveTo({x, y});
        path.lineTo({x + w, y});
        path.lineTo({x + w, y + h});
        path.lineTo({x, y + h});
        path.close();
    }
    return path;
}

TEST(PathTest, EvenOddLeavesTheWindowOpenWindingFillsIt) {
    // Each rule is paired with the colour expected at (15, 10), the centre of the window.
    for (auto [rule, window] : {std::pair{gfx::FillRule::EvenOdd, clear}, {gfx::FillRule::Winding, red}}) {
        gfx::Canvas canvas(40, 20, 1);
        canvas.reset({0, 0, 0, 0});
        canvas.fillPath(stripWithWindow(), {1, 0, 0, 1}, rule);
        auto image = canvas.image();
        EXPECT_EQ(image.pixelAt(15, 10), window);
        EXPECT_EQ(image.pixelAt(2, 2), red);
        EXPECT_EQ(image.pixelAt(30, 18), red);
    }
}

TEST(PathTest, PatternRepeatsAndGradientRunsAlongItsLine) {
    // A pattern of a red and a blue pixel.
    auto pattern = std::make_shared<const gfx::Image>(
        2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}, 1);
    gfx::Canvas canvas(40, 20, 1);
    canvas.reset({0, 0, 0, 0});
    // The 2 x 1 pattern repeats every two pixels across, so even columns such as 0 and 24 come out
    // red and odd ones blue.
    canvas.fillPath(stripWithWindow(), pattern, gfx::FillRule::EvenOdd);
    auto patterned = canvas.image();
    EXPECT_EQ(patterned.pixelAt(0, 0), red);
    EXPECT_EQ(patterned.pixelAt(1, 0), 0x0000FFFFu);
    EXPECT_EQ(patterned.pixelAt(24, 3), red) << "repeated";
    EXPECT_EQ(patterned.pixelAt(15, 10), clear);

    canvas.reset({0, 0, 0, 0});
    canvas.save();
    canvas.clip(stripWithWindow(), gfx::FillRule::EvenOdd);
    // The gradient runs down from y 0 to y 20 through red, green and blue. The save/restore pair
    // keeps the clip from applying to later drawing.
    canvas.paintLinearGradient({20, 0}, {20, 20}, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    canvas.restore();
    auto gradient = canvas.image();
    EXPECT_GT(gradient.pixelAt(2, 0) >> 24, 0xF0u) << "red at the top";
    EXPECT_GT(gradient.pixelAt(2, 10) >> 16 & 0xFF, 0xF0u) << "green in the middle";
    EXPECT_GT(gradient.pixelAt(2, 19) >> 8 & 0xFF, 0xE0u) << "blue at the foot";
    EXPECT_EQ(gradient.pixelAt(15, 10), clear) << "clipped to the path";
}

} // namespace
