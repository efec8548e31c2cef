#pragma once

#include "platform/ui/Geometry.h"

#include <array>

namespace ui {

// A 4x4 transform in row-vector form, as the phone's layer transform: m34 carries perspective.
struct Transform3D {
    std::array<std::array<double, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Transform3D identity() { return {}; }
    static Transform3D translation(double tx, double ty, double tz);
    static Transform3D scale(double sx, double sy, double sz);
    // Rotation by angle radians about the axis (x, y, z).
    static Transform3D rotation(double angle, double x, double y, double z);

    // this first, then other.
    Transform3D concat(const Transform3D& other) const;
    Transform3D translated(double tx, double ty, double tz) const { return concat(translation(tx, ty, tz)); }
    Transform3D scaled(double sx, double sy, double sz) const { return concat(scale(sx, sy, sz)); }
    Transform3D rotated(double angle, double x, double y, double z) const {
        return concat(rotation(angle, x, y, z));
    }

    double m34() const { return m[2][3]; }
    void setM34(double value) { m[2][3] = value; }
    bool isIdentity() const { return *this == identity(); }
    // Maps a point of the plane z = 0, with the perspective divide.
    Point apply(Point point) const;
    // Component-wise blend, enough for animating between two transforms.
    static Transform3D interpolate(const Transform3D& from, const Transform3D& to, double progress);

    bool operator==(const Transform3D&) const = default;
};

} // namespace ui
