/*
 * Keeps one bitmap of map pixels in step with a pan. moveTo shifts the kept pixels by the change
 * in world position and reports the strips to redraw. It reports the whole bitmap when nothing
 * kept is usable.
 */
#include "platform/ui/MapBacking.h"

#include <cstdlib>

namespace ui {

MapBacking::MapBacking(Size size, double scale) : m_bitmap(size.width, size.height, scale) {}

void MapBacking::invalidate() {
    m_valid = false;
}

std::vector<gfx::Rect> MapBacking::moveTo(long long left, long long top) {
    auto width = static_cast<long long>(m_bitmap.pixelWidth());
    auto height = static_cast<long long>(m_bitmap.pixelHeight());
    // Moving right gives a negative dx: with width 300 and left going from 100 to 140, dx is -40,
    // the pixels shift left, and a strip at x 260, 40 wide, is exposed.
    long long dx = m_left - left;
    long long dy = m_top - top;
    m_left = left;
    m_top = top;
    // A move of a full width or height or more keeps nothing, as does an invalid bitmap; then the
    // whole bitmap is exposed and counts as valid again.
    if (!m_valid || std::llabs(dx) >= width || std::llabs(dy) >= height) {
        m_valid = true;
        return {{0, 0, static_cast<double>(width), static_cast<double>(height)}};
    }
    m_bitmap.shiftPixels(static_cast<int>(dx), static_cast<int>(dy));
    std::vector<gfx::Rect> exposed;
    auto strip = [&](long long x, long long y, long long w, long long h) {
        exposed.push_back(
            {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h)});
    };
    if (dx > 0)
        strip(0, 0, dx, height);
    if (dx < 0)
        strip(width + dx, 0, -dx, height);
    if (dy > 0)
        strip(0, 0, width, dy);
    if (dy < 0)
        strip(0, height + dy, width, -dy);
    return exposed;
}

} // namespace ui
