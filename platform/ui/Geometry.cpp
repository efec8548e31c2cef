/*
 * Rect operations built from the min and max edges defined in Geometry.h; each returns a new rect
 * and leaves the receiver unchanged.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>

namespace ui {

bool Rect::contains(Point point) const {
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

// Edges may coincide, so a rect contains itself; unlike contains(Point), touching the max edges
// still counts as inside.
bool Rect::contains(const Rect& other) const {
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isEmpty();
}

Rect Rect::intersection(const Rect& other) const {
    double left = std::max(minX(), other.minX());
    double top = std::max(minY(), other.minY());
    double right = std::min(maxX(), other.maxX());
    double bottom = std::min(maxY(), other.maxY());
    // Rects that only touch share no area: {0,0,10,10} and {10,0,5,5} give right = left = 10, so
    // the result is the default zero rect at the origin.
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

Rect Rect::united(const Rect& other) const {
    // Empty rects are skipped, so a default zero rect does not pull the union out to the origin.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    double left = std::min(minX(), other.minX());
    double top = std::min(minY(), other.minY());
    return {left, top, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top};
}

Rect Rect::insetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
}

Rect Rect::inset(const EdgeInsets& insets) const {
    return {origin.x + insets.left, origin.y + insets.top, size.width - insets.left - insets.right,
            size.height - insets.top - insets.bottom};
}

Rect Rect::offsetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width, size.height};
}

} // namespace ui
