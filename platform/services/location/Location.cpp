/*
 * Parses and prints the "LAT,LNG" text of coordinates. The text splits at its first comma, and
 * each side must be one whole finite number, with optional spaces or tabs around it. The resulting
 * pair must then pass Coordinate's own range check.
 */
#include "platform/services/location/Location.h"

#include "platform/core/Value.h"

#include <charconv>
#include <cmath>

namespace services {

namespace {

// Strips only spaces and tabs, from both ends; text made only of them gives an empty view.
std::string_view trimmed(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<double> number(std::string_view text) {
    text = trimmed(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "12x", and isfinite rejects "inf" and "nan",
    // which from_chars accepts.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::string formatDegrees(double degrees) {
    return core::formatNumber("%f", degrees);
}

std::optional<Coordinate> parseCoordinate(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    auto latitude = number(text.substr(0, comma));
    // Takes everything after the first comma, so "1,2,3" fails because "2,3" is not one number.
    auto longitude = number(text.substr(comma + 1));
    if (!latitude || !longitude)
        return std::nullopt;
    Coordinate coordinate{*latitude, *longitude};
    return coordinate.isValid() ? std::optional(coordinate) : std::nullopt;
}

} // namespace services
