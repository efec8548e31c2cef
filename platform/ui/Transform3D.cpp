/*
 * Builds and combines 4x4 transforms for row vectors. The factory functions start from identity
 * and set only their own entries. concat multiplies two matrices, and apply maps a 2D point with a
 * perspective divide.
 */
#include "platform/ui/Transform3D.h"

#include <cmath>

namespace ui {

Transform3D Transform3D::translation(double tx, double ty, double tz) {
    Transform3D t;
    // For row vectors the translation sits in the bottom row.
    t.m[3] = {tx, ty, tz, 1};
    return t;
}

Transform3D Transform3D::scale(double sx, double sy, double sz) {
    Transform3D t;
    t.m[0][0] = sx;
    t.m[1][1] = sy;
    t.m[2][2] = sz;
    return t;
}

Transform3D Transform3D::rotation(double angle, double x, double y, double z) {
    double length = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction, so identity is returned.
    if (length == 0)
        return {};
    x /= length;
    y /= length;
    z /= length;
    double c = std::cos(angle);
    double s = std::sin(angle);
    double t = 1 - c;
    Transform3D r;
    // The axis-angle rotation matrix with a unit axis, in row-vector order, which is the transpose
    // of the column-vector form.
    r.m[0] = {t * x * x + c, t * x * y + z * s, t * x * z - y * s, 0};
    r.m[1] = {t * x * y - z * s, t * y * y + c, t * y * z + x * s, 0};
    r.m[2] = {t * x * z + y * s, t * y * z - x * s, t * z * z + c, 0};
    return r;
}

Transform3D Transform3D::concat(const Transform3D& other) const {
    Transform3D result;
    // Row-by-column product of this and other, so a row vector is multiplied by this before other.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[row][k] * other.m[k][column];
            result.m[row][column] = sum;
        }
    }
    return result;
}

Point Transform3D::apply(Point point) const {
    // With z = 0 the third row drops out, so only rows 0, 1 and 3 are read.
    double x = point.x * m[0][0] + point.y * m[1][0] + m[3][0];
    double y = point.x * m[0][1] + point.y * m[1][1] + m[3][1];
    double w = point.x * m[0][3] + point.y * m[1][3] + m[3][3];
    // A zero w would divide by zero, so the point is returned without the divide.
    if (w == 0)
        return {x, y};
    return {x / w, y / w};
}

Transform3D Transform3D::interpolate(const Transform3D& from, const Transform3D& to, double progress) {
    Transform3D result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            result.m[row][column] =
                from.m[row][column] + (to.m[row][column] - from.m[row][column]) * progress;
    }
    return result;
}

} // namespace ui
