#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

// The contrast of a text against what is drawn around it, as WCAG 2 measures it (1:1 to 21:1).
class TextContrast {
public:
    // A glyph's neighbourhood: pixels closer than `inner` to ink may hold its soft edge; those up to `outer`
    // away are its ground.
    static constexpr int inner = 2;
    static constexpr int outer = 4;
    // The share of the ground that must reach the ratio.
    static constexpr double groundShare = 0.9;

    static double luminance(double red, double green, double blue) {
        auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
    }
    static double ratio(double first, double second) {
        return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
    }

    // The view's content (its text, in `color`) against the frame, the window as rendered at `scale`: the
    // ratio that the given share of the ground reaches. Nothing when the text does not show in the frame as
    // drawn (another view covers it, or it lies outside what shows).
    // Only the pixels within `shown` (in the window's points) count.
    static std::optional<double> ofView(ui::View& view, ui::Color color, const gfx::Image& frame,
                                        double scale, ui::Rect shown) {
        auto onWindow = view.convertRectTo(view.bounds(), nullptr);
        int left = int(std::floor(onWindow.x() * scale)) - outer;
        int top = int(std::floor(onWindow.y() * scale)) - outer;
        int width = int(std::ceil(onWindow.maxX() * scale)) + outer - left;
        int height = int(std::ceil(onWindow.maxY() * scale)) + outer - top;
        gfx::Canvas canvas(width / scale, height / scale, scale);
        canvas.reset({0, 0, 0, 0});
        canvas.translate(onWindow.x() - left / scale, onWindow.y() - top / scale);
        ui::ViewPainter(nullptr).paintContent(canvas, view);
        auto ink = canvas.image();
        auto counts = [&](int x, int y) {
            return inFrame(frame, x, y) && x >= shown.x() * scale && x < shown.maxX() * scale &&
                   y >= shown.y() * scale && y < shown.maxY() * scale;
        };

        std::vector<std::uint8_t> inked(size_t(width) * size_t(height));
        int shownInk = 0;
        int strongInk = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                auto alpha = ink.pixelAt(x, y) & 0xFF;
                inked[size_t(y) * width + x] = alpha > 0;
                if (alpha < 220 || !counts(left + x, top + y))
                    continue;
                ++strongInk;
                auto drawn = frame.pixelAt(left + x, top + y);
                shownInk += closeTo(drawn, over(color, drawn)) ? 1 : 0;
            }
        }
        if (strongInk == 0 || shownInk * 2 < strongInk)
            return std::nullopt;

        auto near = spread(inked, width, height, inner);
        auto around = spread(inked, width, height, outer);
        // Pixels of the text's own colour around it are more text (a glyph drawn a little aside of where the
        // painter alone puts it, or another text in that colour) unless they are most of the ground.
        std::vector<double> ratios;
        int textColoured = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                size_t at = size_t(y) * width + x;
                if (near[at] || !around[at] || !counts(left + x, top + y))
                    continue;
                auto ground = frame.pixelAt(left + x, top + y);
                if (closeTo(ground, over(color, ground)))
                    ++textColoured;
                else
                    ratios.push_back(ratio(luminanceOf(over(color, ground)), luminanceOf(ground)));
            }
        }
        if (textColoured > 0 && size_t(textColoured) >= ratios.size())
            return 1.0;
        if (ratios.empty())
            return std::nullopt;
        auto reached = ratios.begin() + std::ptrdiff_t(double(ratios.size()) * (1 - groundShare));
        std::nth_element(ratios.begin(), reached, ratios.end());
        return *reached;
    }

private:
    static bool inFrame(const gfx::Image& frame, int x, int y) {
        return x >= 0 && y >= 0 && x < frame.width() && y < frame.height();
    }

    static double channel(std::uint32_t rgba, int index) {
        return double(rgba >> (24 - 8 * index) & 0xFF) / 255;
    }

    static double luminanceOf(std::uint32_t rgba) {
        return luminance(channel(rgba, 0), channel(rgba, 1), channel(rgba, 2));
    }

    // The colour painted over an opaque ground, as 0xRRGGBBAA.
    static std::uint32_t over(ui::Color color, std::uint32_t ground) {
        auto mix = [&](double value, int index) {
            double mixed = value * color.alpha + channel(ground, index) * (1 - color.alpha);
            return std::uint32_t(std::lround(std::clamp(mixed, 0.0, 1.0) * 255));
        };
        return mix(color.red, 0) << 24 | mix(color.green, 1) << 16 | mix(color.blue, 2) << 8 | 0xFF;
    }

    static bool closeTo(std::uint32_t first, std::uint32_t second) {
        for (int index = 0; index < 3; ++index) {
            if (std::abs(channel(first, index) - channel(second, index)) > 0.12)
                return false;
        }
        return true;
    }

    // The marks grown by `distance` pixels every way.
    static std::vector<std::uint8_t> spread(const std::vector<std::uint8_t>& marks, int width, int height,
                                            int distance) {
        std::vector<std::uint8_t> across(marks.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool marked = false;
                for (int dx = -distance; dx <= distance && !marked; ++dx)
                    marked = x + dx >= 0 && x + dx < width && marks[size_t(y) * width + x + dx];
                across[size_t(y) * width + x] = marked;
            }
        }
        std::vector<std::uint8_t> grown(marks.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool marked = false;
                for (int dy = -distance; dy <= distance && !marked; ++dy)
                    marked = y + dy >= 0 && y + dy < height && across[size_t(y + dy) * width + x];
                grown[size_t(y) * width + x] = marked;
            }
        }
        return grown;
    }
};

} // namespace testing_support
