#pragma once

#include "platform/graphics/Canvas.h"

#include <optional>
#include <vector>

namespace gfx {

enum class FillRule { Winding, EvenOdd };

// A figure of lines and circular arcs in points, which a canvas fills or clips by.
class Path {
public:
    // The circle that rounds a corner: where it touches the line into the corner and the line out of it.
    struct Corner {
        Point start;
        Point end;
        Point centre;
        double startAngle{0};
        double endAngle{0};
        // Angles grow (clockwise, as y grows downwards) from start to end.
        bool increasing{true};
    };

    struct Element {
        enum class Kind { Move, Line, Arc, Close };
        Kind kind{Kind::Move};
        Point point;
        // For Kind::Arc; radius 0 otherwise.
        Corner arc;
        double radius{0};
    };

    // The rounding of the corner at `corner` between the lines from `from` and to `to`, or none when the
    // three points are on one line or two of them coincide.
    static std::optional<Corner> roundCorner(Point from, Point corner, Point to, double radius);

    void moveTo(Point point);
    void lineTo(Point point);
    // As the phone's arc-to-point: a line from the current point to where a circle of the radius touches
    // the line towards the corner, then the arc to where it touches the line from the corner to `to`. A
    // straight corner, or none to round, becomes a line to the corner.
    void arcTo(Point corner, Point to, double radius);
    void close();

    const std::vector<Element>& elements() const { return m_elements; }
    std::optional<Point> currentPoint() const { return m_current; }

private:
    std::vector<Element> m_elements;
    std::optional<Point> m_current;
    std::optional<Point> m_subpathStart;
};

} // namespace gfx
