/*
 * Computes the haversine distance between two points, given in degrees, on a sphere of radius 6371
 * km.
 */
#include "tools/stand-in/Geo.h"

#include <cmath>

namespace standin {

double Geo::kilometres(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double earthRadius = 6371.0;
    constexpr double radians = M_PI / 180;
    double dLatitude = (latitude2 - latitude1) * radians;
    double dLongitude = (longitude2 - longitude1) * radians;
    double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
               std::cos(latitude1 * radians) * std::cos(latitude2 * radians) * std::sin(dLongitude / 2) *
                   std::sin(dLongitude / 2);
    // Capping sqrt(a) at 1 keeps asin in its domain when rounding pushes it just past 1, as for
    // near-antipodal points; points one degree of latitude apart come out at about 111.2 km.
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

} // namespace standin
