/*
 * Draws the loading spinner one frame at a time on a single reused canvas, then packs the frames
 * into a looping GIF. Each frame places loadingAnimationFrames dots on a ring around the canvas
 * centre, starting straight up and stepping clockwise on screen. The dot whose index matches the
 * frame is the brightest and largest, and the dots before it dim and shrink. encode builds the
 * writer's colour ramp from dotColour at brightness 0 and 1, so the ramp's ends are the grey and
 * rose the dots are drawn in.
 */
#include "tools/pictures/LoadingAnimation.h"

#include "platform/graphics/Canvas.h"
#include "tools/pictures/GifWriter.h"
#include "tools/pictures/PictureRecipes.h"

#include <cmath>
#include <numbers>

namespace pictures {

namespace {

constexpr int frameDelayHundredths = 8;
constexpr double ringRadius = 15;
constexpr double dotRadius = 4;

// Blends grey into rose with opaque alpha. For example, brightness 0.5 gives red 0.722 + (0.957 −
// 0.722) × 0.5 ≈ 0.84.
gfx::Color dotColour(double brightness) {
    auto between = [brightness](double a, double b) { return a + (b - a) * brightness; };
    return {between(palette::grey.red, palette::rose.red), between(palette::grey.green, palette::rose.green),
            between(palette::grey.blue, palette::rose.blue), 1};
}

// Scales a 0..1 component to 0..255 and rounds it, so grey's 0.722 becomes 184.
std::uint8_t byteOf(double component) {
    return std::uint8_t(std::lround(component * 255));
}

std::array<std::uint8_t, 3> bytesOf(gfx::Color colour) {
    return {byteOf(colour.red), byteOf(colour.green), byteOf(colour.blue)};
}

} // namespace

std::vector<gfx::Image> LoadingAnimation::frames() {
    constexpr int dots = loadingAnimationFrames;
    std::vector<gfx::Image> frames;
    gfx::Canvas canvas(loadingAnimationWidth, loadingAnimationHeight, 1);
    gfx::Point centre{loadingAnimationWidth / 2.0, loadingAnimationHeight / 2.0};
    for (int frame = 0; frame < loadingAnimationFrames; ++frame) {
        // The canvas is reused, so without this clear each frame would keep the dots of the frames
        // before it.
        canvas.reset({0, 0, 0, 0});
        for (int dot = 0; dot < dots; ++dot) {
            double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * dot / dots;
            // The bright dot is the frame's; the ones behind it fade to grey.
            int behind = (frame - dot + dots) % dots;
            // With 10 dots, frame 2 and dot 0 give behind 2, brightness 0.5 and radius 3.5. Dots
            // four or more steps behind stay at grey with radius 3. Adding dots before the modulo
            // keeps behind non-negative, so frame 0 and dot 9 give 1.
            double brightness = std::max(0.0, 1 - behind / 4.0);
            double radius = dotRadius * (0.75 + 0.25 * brightness);
            gfx::Point at{centre.x + ringRadius * std::cos(angle), centre.y + ringRadius * std::sin(angle)};
            canvas.fillRounded({at.x - radius, at.y - radius, 2 * radius, 2 * radius}, radius,
                               dotColour(brightness));
        }
        frames.push_back(canvas.image());
    }
    return frames;
}

std::string LoadingAnimation::encode() {
    GifWriter writer({bytesOf(dotColour(0)), bytesOf(dotColour(1))}, frameDelayHundredths);
    return writer.encode(frames());
}

} // namespace pictures
