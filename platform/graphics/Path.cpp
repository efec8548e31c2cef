/*
 * Builds a path's element list from move, line, arc-to-point and close calls, keeping the current
 * point and the start of the present subpath. roundCorner does the geometry that turns a corner
 * into a tangent circle for arcTo.
 */
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

struct Vector {
    double x{0};
    double y{0};

    double length() const { return std::hypot(x, y); }
    Vector unit() const { return {x / length(), y / length()}; }
};

Vector between(Point from, Point to) {
    return {to.x - from.x, to.y - from.y};
}

Point along(Point origin, Vector direction, double distance) {
    return {origin.x + direction.x * distance, origin.y + direction.y * distance};
}

} // namespace

std::optional<Path::Corner> Path::roundCorner(Point from, Point corner, Point to, double radius) {
    Vector in = between(corner, from), out = between(corner, to);
    constexpr double tiny = 1e-9;
    // Zero-length legs are refused here because unit() divides by the length.
    if (radius <= 0 || in.length() < tiny || out.length() < tiny)
        return std::nullopt;
    Vector u = in.unit(), v = out.unit();
    double cross = u.x * v.y - u.y * v.x;
    // A cross product near zero means the legs are parallel, either a straight run or a turn back,
    // and no circle touches both.
    if (std::abs(cross) < tiny)
        return std::nullopt;
    double angle = std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0));
    // Distance from the corner to each touching point. For a right angle and radius 10, angle is
    // pi/2 and reach is 10, and the centre lies 10/sin(pi/4), about 14.1, along the bisector.
    double reach = radius / std::tan(angle / 2);
    Corner result;
    result.start = along(corner, u, reach);
    result.end = along(corner, v, reach);
    Vector bisector = Vector{u.x + v.x, u.y + v.y}.unit();
    result.centre = along(corner, bisector, radius / std::sin(angle / 2));
    result.startAngle = std::atan2(result.start.y - result.centre.y, result.start.x - result.centre.x);
    result.endAngle = std::atan2(result.end.y - result.centre.y, result.end.x - result.centre.x);
    // remainder brings the difference into [-pi, pi], so the arc is taken the shorter way round.
    double sweep = std::remainder(result.endAngle - result.startAngle, 2 * std::numbers::pi);
    result.increasing = sweep > 0;
    return result;
}

void Path::moveTo(Point point) {
    m_elements.push_back({Element::Kind::Move, point, {}, 0});
    m_current = point;
    m_subpathStart = point;
}

void Path::lineTo(Point point) {
    if (!m_current)
        return moveTo(point);
    m_elements.push_back({Element::Kind::Line, point, {}, 0});
    m_current = point;
}

void Path::arcTo(Point corner, Point to, double radius) {
    // With no current point, the corner becomes the start of a new subpath.
    if (!m_current)
        return moveTo(corner);
    auto rounded = roundCorner(*m_current, corner, to, radius);
    if (!rounded)
        return lineTo(corner);
    lineTo(rounded->start);
    m_elements.push_back({Element::Kind::Arc, rounded->end, *rounded, radius});
    m_current = rounded->end;
}

void Path::close() {
    if (!m_current)
        return;
    // moveTo is the only place a current point first comes from, so the subpath start is set
    // whenever this is reached.
    m_elements.push_back({Element::Kind::Close, *m_subpathStart, {}, 0});
    m_current = m_subpathStart;
}

} // namespace gfx
