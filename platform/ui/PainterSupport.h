/*
 * Converts the ui layer's rectangles, points, colours, insets, fonts, alignments and line-break
 * modes into the canvas's own types, and wraps image drawing and text styles so painters can pass
 * ui values straight through. The two enum conversions are plain casts, each guarded by a
 * static_assert on one shared value.
 */
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <cmath>

namespace ui {

// The ui layer's values as the canvas takes them.

inline gfx::Rect toCanvas(Rect rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

inline gfx::Point toCanvas(Point point) {
    return {point.x, point.y};
}

inline gfx::Color toCanvas(Color color) {
    return {color.red, color.green, color.blue, color.alpha};
}

inline gfx::Insets toCanvas(EdgeInsets insets) {
    // The canvas's insets take the same top, left, bottom, right order.
    return {insets.top, insets.left, insets.bottom, insets.right};
}

inline gfx::Font toCanvas(const Font& font) {
    return gfx::Font(font.name, font.pointSize);
}

// Only the last enumerator is checked here; the cast relies on the two enums having the same
// values throughout.
static_assert(static_cast<int>(TextAlignment::Right) == static_cast<int>(gfx::TextAlignment::Right));
inline gfx::TextAlignment toCanvas(TextAlignment alignment) {
    return static_cast<gfx::TextAlignment>(alignment);
}

static_assert(static_cast<int>(LineBreakMode::TruncateMiddle) ==
              static_cast<int>(gfx::LineBreak::TruncateMiddle));
inline gfx::LineBreak toCanvas(LineBreakMode mode) {
    return static_cast<gfx::LineBreak>(mode);
}

inline void drawImage(gfx::Canvas& canvas, const Image& image, Rect box,
                      ContentMode mode = ContentMode::ScaleToFill) {
    canvas.drawImage(image.bitmap, toCanvas(box), mode, toCanvas(image.capInsets));
}

// Whether the transform only moves points: the canvas's own scale and a translation, give or take what
// placing a view by its 3D transform leaves in the last digit.
inline bool onlyMoves(const gfx::AffineTransform& transform, double scale) {
    // Example: at scale 2, xx = 2.0000000000000004 still counts as only moving, while a skew term
    // of 0.001 does not.
    constexpr double tolerance = 1e-9;
    return std::abs(transform.xx - scale) < tolerance && std::abs(transform.yy - scale) < tolerance &&
           std::abs(transform.xy) < tolerance && std::abs(transform.yx) < tolerance;
}

inline gfx::TextStyle textStyle(const Font& font, Color color,
                                TextAlignment alignment = TextAlignment::Left) {
    // Fields not set below keep the defaults of gfx::TextStyle.
    gfx::TextStyle style;
    style.font = toCanvas(font);
    style.color = toCanvas(color);
    style.alignment = toCanvas(alignment);
    return style;
}

} // namespace ui
