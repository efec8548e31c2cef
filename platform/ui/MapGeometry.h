#pragma once

#include "platform/core/Coordinate.h"

#include <compare>
#include <string>
#include <string_view>

namespace ui {

using Coordinate = core::Coordinate;

// Degrees a region covers from its south edge to its north edge, and from its west edge to its east edge.
struct CoordinateSpan {
    double latitudeDelta{0};
    double longitudeDelta{0};
};

struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;
};

// A point of the Web Mercator plane: the world runs from (0, 0) at its north-west corner to (1, 1).
struct MapPoint {
    double x{0};
    double y{0};
};

// A tile of the common web map convention: 2^zoom columns and rows, row 0 at the north.
struct MapTileKey {
    int zoom{0};
    long long x{0};
    long long y{0};

    auto operator<=>(const MapTileKey&) const = default;
};

// The earth's radius of the Web Mercator projection, in metres.
constexpr double mapEarthRadius = 6378137;
// The north and south ends of the projected world.
constexpr double mapMaximumLatitude = 85.0511287798;

MapPoint mapPointForCoordinate(Coordinate coordinate);
Coordinate coordinateForMapPoint(MapPoint point);
// The tile that holds the coordinate at the zoom level.
MapTileKey tileForCoordinate(Coordinate coordinate, int zoom);
// A region around the centre that covers the distances, in metres, north to south and east to west.
CoordinateRegion coordinateRegionMakeWithDistance(Coordinate center, double latitudinalMeters,
                                                  double longitudinalMeters);
// The address of a tile from a template in which {z}, {x} and {y} stand for the zoom level, column and row.
std::string tileAddress(std::string_view addressTemplate, const MapTileKey& tile);

} // namespace ui
