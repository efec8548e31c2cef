/*
 * Answers reverse geocoding queries from the demo cities: it finds the city nearest the given
 * position and answers with it only if it lies within cityRadiusKilometres.
 */
#include "tools/stand-in/GeocodingApi.h"

#include "platform/core/Value.h"
#include "tools/stand-in/Position.h"

namespace standin {

namespace {

constexpr double cityRadiusKilometres = 100;

void reverse(ApiCall& call, ServiceState& state) {
    Position position{call.number("lat"), call.number("lon")};
    // The bounds are inclusive, so the poles and ±180 pass; anything outside them throws BadInput.
    if (position.latitude < -90 || position.latitude > 90 || position.longitude < -180 ||
        position.longitude > 180)
        throw BadInput("the position is out of range");
    auto* city = position.nearest(state.demo.cities());
    // When there are no cities, or the nearest one is more than 100 km away, the "Unable to
    // geocode" body goes out as an ordinary JSON reply, not as an error status.
    if (!city || position.kilometresTo(*city) > cityRadiusKilometres)
        return call.replyJson({{"error", "Unable to geocode"}});
    auto name = city->at("Name").get<std::string>();
    // The coordinates go out as text formatted with "%f", not as JSON numbers.
    call.replyJson({{"place_id", city->at("Id")},
                    {"lat", core::formatNumber("%f", city->at("Latitude").get<double>())},
                    {"lon", core::formatNumber("%f", city->at("Longitude").get<double>())},
                    {"display_name", name + ", 中国"},
                    {"address", {{"city", name}, {"country", "中国"}, {"country_code", "cn"}}}});
}

} // namespace

void GeocodingApi::install(ApiRouter& router, ServiceState& state) {
    router.get("/geocoding/reverse", Access::Anybody, [&state](ApiCall& call) { reverse(call, state); });
}

} // namespace standin
