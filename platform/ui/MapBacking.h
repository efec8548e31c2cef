#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/ui/Geometry.h"

#include <vector>

namespace ui {

// A map's tiles as its view shows them, kept between frames in one bitmap of the view's size, on a grid of
// whole pixels fixed to the world: a pan moves the pixels kept and leaves only the strips it brings into view
// to draw.
class MapBacking {
public:
    MapBacking(Size size, double scale);

    Size size() const { return {m_bitmap.width(), m_bitmap.height()}; }
    double scale() const { return m_bitmap.scale(); }
    gfx::Canvas& bitmap() { return m_bitmap; }
    // The world's pixel at the bitmap's top left.
    long long left() const { return m_left; }
    long long top() const { return m_top; }

    // Nothing kept is shown any more.
    void invalidate();
    // Moves the kept pixels for the bitmap's top left to show the world's pixel, and gives the areas (in the
    // bitmap's pixels) that show nothing kept, to draw now.
    std::vector<gfx::Rect> moveTo(long long left, long long top);

private:
    gfx::Canvas m_bitmap;
    long long m_left{0};
    long long m_top{0};
    bool m_valid{false};
};

} // namespace ui
