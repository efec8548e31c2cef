#pragma once

#include "platform/core/Coordinate.h"

#include <optional>
#include <string>
#include <string_view>

namespace services {

using Coordinate = core::Coordinate;

// A position fix.
struct Location {
    Coordinate coordinate;
    // Radius of uncertainty in metres; negative when unknown.
    double horizontalAccuracy{-1};
    // Seconds since 1970.
    double timestamp{0};

    bool operator==(const Location&) const = default;
};

// Why a location manager could not deliver a position.
enum class LocationError {
    LocationUnknown = 0, // no position could be found for now
    Denied = 1,          // the user refused the app access to the position
};

// Degrees with six decimals and a point ("29.563000"), whatever the locale.
std::string formatDegrees(double degrees);
// "LAT,LNG" with optional blanks around the numbers; nothing when malformed or out of range.
std::optional<Coordinate> parseCoordinate(std::string_view text);

} // namespace services
