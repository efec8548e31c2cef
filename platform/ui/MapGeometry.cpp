/*
 * Converts between latitude and longitude and unit spherical Mercator map points. It also finds
 * the tile that holds a coordinate at a zoom and sizes a region from distances in metres.
 * tileAddress fills {z}, {x} and {y} in a tile address template.
 */
#include "platform/ui/MapGeometry.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double degree = M_PI / 180;

void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains the
    // placeholder is not replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

MapPoint mapPointForCoordinate(Coordinate coordinate) {
    // The clamp keeps tan finite near the poles. x runs 0 to 1 from west to east, and y runs from
    // 0 at the north edge to 1 at the south. E.g. (0, 0) maps to (0.5, 0.5).
    double latitude = std::clamp(coordinate.latitude, -mapMaximumLatitude, mapMaximumLatitude) * degree;
    return {(coordinate.longitude + 180) / 360, (1 - std::asinh(std::tan(latitude)) / M_PI) / 2};
}

Coordinate coordinateForMapPoint(MapPoint point) {
    return {std::atan(std::sinh(M_PI * (1 - 2 * point.y))) / degree, point.x * 360 - 180};
}

MapTileKey tileForCoordinate(Coordinate coordinate, int zoom) {
    auto point = mapPointForCoordinate(coordinate);
    // Zoom z has 2^z tiles per side; at zoom 2, x 0.5 gives index 2, and the clamp puts x 1 at the
    // east edge into tile 3.
    auto count = static_cast<long long>(1) << zoom;
    auto index = [count](double at) {
        return std::clamp(static_cast<long long>(std::floor(at * static_cast<double>(count))), 0LL,
                          count - 1);
    };
    return {zoom, index(point.x), index(point.y)};
}

CoordinateRegion coordinateRegionMakeWithDistance(Coordinate center, double latitudinalMeters,
                                                  double longitudinalMeters) {
    double metresPerDegree = mapEarthRadius * degree;
    // A degree of longitude shrinks with cos(latitude); the 1e-6 floor keeps a pole from dividing
    // by zero.
    double parallel = std::max(std::cos(center.latitude * degree), 1e-6);
    return {center, {latitudinalMeters / metresPerDegree, longitudinalMeters / (metresPerDegree * parallel)}};
}

std::string tileAddress(std::string_view addressTemplate, const MapTileKey& tile) {
    std::string address(addressTemplate);
    replaceAll(address, "{z}", std::to_string(tile.zoom));
    replaceAll(address, "{x}", std::to_string(tile.x));
    replaceAll(address, "{y}", std::to_string(tile.y));
    return address;
}

} // namespace ui
