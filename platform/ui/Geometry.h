/*
 * Plain value types for points, sizes, edge insets and rectangles, compared field by field; Rect
 * derives its edges, middle and center from origin and size.
 */
#pragma once

#include <cmath>

namespace ui {

struct Point {
    double x{0};
    double y{0};

    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    bool operator==(const Point&) const = default;
};

struct Size {
    double width{0};
    double height{0};

    bool operator==(const Size&) const = default;
};

// The fields run top, left, bottom, right, the order that brace initialisation such as
// Image::stretchable relies on.
struct EdgeInsets {
    double top{0};
    double left{0};
    double bottom{0};
    double right{0};

    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    // Rect() gives the zero rect at the origin, which isEmpty() reports as empty and which
    // intersection() returns when there is no overlap.
    Rect(Point origin, Size size) : origin(origin), size(size) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    Point center() const { return {midX(), midY()}; }
    // Any side at or below zero counts as empty, so insetting by more than half a side, which
    // gives a negative size, yields an empty rect.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Edges are half-open: a point on the max edge is outside.
    bool contains(Point point) const;
    bool contains(const Rect& other) const;
    bool intersects(const Rect& other) const;
    Rect intersection(const Rect& other) const;
    Rect united(const Rect& other) const;
    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;
    Rect offsetBy(double dx, double dy) const;

    bool operator==(const Rect&) const = default;
};

} // namespace ui
