/*
 * Reads a position from a call's "latitude" and "longitude" parameters, refusing values outside
 * ±90 and ±180 with BadInput, and measures distances to demo records through Geo::kilometres.
 */
#include "tools/stand-in/Position.h"

#include "tools/stand-in/Geo.h"

namespace standin {

namespace {

Position checked(double latitude, double longitude) {
    // The bounds are inclusive, so 90 and -180 pass.
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        throw BadInput("the position is out of range");
    return {latitude, longitude};
}

} // namespace

Position Position::required(const ApiCall& call) {
    return checked(call.number("latitude"), call.number("longitude"));
}

std::optional<Position> Position::optional(const ApiCall& call) {
    auto latitude = call.optionalNumber("latitude");
    auto longitude = call.optionalNumber("longitude");
    if (!latitude && !longitude)
        return std::nullopt;
    if (!latitude || !longitude)
        throw BadInput("\"latitude\" and \"longitude\" go together");
    return checked(*latitude, *longitude);
}

double Position::kilometresTo(const nlohmann::json& record) const {
    return Geo::kilometres(latitude, longitude, record.at("Latitude").get<double>(),
                           record.at("Longitude").get<double>());
}

const nlohmann::json* Position::nearest(const nlohmann::json& records) const {
    const nlohmann::json* best = nullptr;
    for (auto& record : records) {
        // A tie keeps the earlier record. The best distance is recomputed at each step, so n
        // records cost about 2n distance calculations.
        if (!best || kilometresTo(record) < kilometresTo(*best))
            best = &record;
    }
    return best;
}

} // namespace standin
