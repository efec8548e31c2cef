#pragma once

#include <cmath>

namespace core {

// A point on the earth, in degrees.
struct Coordinate {
    double latitude{0};
    double longitude{0};

    bool isValid() const {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
               std::abs(longitude) <= 180;
    }
    bool operator==(const Coordinate&) const = default;
};

} // namespace core
