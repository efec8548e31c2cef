/*
 * Registers the road-show routes: listings of road shows near the caller's position or in one
 * city, and the member's reservation calls, which all go through state.reservations. Both listings
 * build their reply with roadshowPage, which also names a central road show. The listing routes
 * need only a token. The reservation routes need a signed-in member, whose id comes from
 * call.memberId().
 */
#include "tools/stand-in/RoadshowApi.h"

#include "tools/stand-in/Position.h"

#include <algorithm>

namespace standin {

namespace {

constexpr const char* prefix = "/umbraco/api/MobileRoadshowApi/";
// A position this near a city counts as in it.
constexpr double cityRadiusKilometres = 100;

// A road show whose city is unknown gets an empty CityName; TimePeriods is computed on each call,
// so it follows the current bookings.
nlohmann::json roadshowRecord(ServiceState& state, const nlohmann::json& roadshow) {
    auto* city = state.demo.city(roadshow.at("CityId").get<int>());
    return {{"Id", roadshow.at("Id")},
            {"CityName", city ? city->at("Name") : nlohmann::json("")},
            {"Date", roadshow.at("Date")},
            {"Status", roadshow.at("Status")},
            {"PreferredLooks", roadshow.at("PreferredLooks")},
            {"TimePeriods", state.reservations.timePeriods(roadshow)},
            {"Address", roadshow.at("Address")},
            {"Venue", roadshow.at("Venue")},
            {"VenueDetail", roadshow.at("VenueDetail")}};
}

// The road shows in the given order, with the first active one of the city (else its first) in the centre.
nlohmann::json roadshowPage(ServiceState& state, const std::vector<const nlohmann::json*>& roadshows,
                            int cityId) {
    // 0 in the two ids below stands for none found yet.
    auto records = nlohmann::json::array();
    int firstOfCity = 0;
    int firstActiveOfCity = 0;
    for (auto* roadshow : roadshows) {
        records.push_back(roadshowRecord(state, *roadshow));
        if (roadshow->at("CityId").get<int>() != cityId)
            continue;
        int id = roadshow->at("Id").get<int>();
        firstOfCity = firstOfCity ? firstOfCity : id;
        if (!firstActiveOfCity && roadshow->at("Status") == "Active")
            firstActiveOfCity = id;
    }
    // With city road shows [7 Closed, 9 Active] the centre is 9, with [7 Closed] it is 7; with
    // none in the city it is the first of the list, and with an empty list 0.
    int central = firstActiveOfCity ? firstActiveOfCity : firstOfCity;
    if (!central && !roadshows.empty())
        central = roadshows.front()->at("Id").get<int>();
    return {
        {"CurrentCityHasRoadshow", firstOfCity != 0}, {"CentralRoadshowID", central}, {"Roadshows", records}};
}

void roadshowsNear(ApiCall& call, ServiceState& state) {
    auto position = Position::required(call);
    std::vector<const nlohmann::json*> roadshows;
    for (auto& roadshow : state.demo.roadshows())
        roadshows.push_back(&roadshow);
    // Each road show's city is dereferenced directly, so every CityId must name a demo city here.
    auto distance = [&](const nlohmann::json* roadshow) {
        return position.kilometresTo(*state.demo.city(roadshow->at("CityId").get<int>()));
    };
    // stable_sort keeps the demo order among road shows at equal distance, such as those of one
    // city.
    std::stable_sort(roadshows.begin(), roadshows.end(),
                     [&](auto* a, auto* b) { return distance(a) < distance(b); });
    auto* city = position.nearest(state.demo.cities());
    // The nearest city counts only within cityRadiusKilometres; any farther and cityId is 0, so no
    // road show counts as the caller's city.
    int cityId = city && position.kilometresTo(*city) <= cityRadiusKilometres ? city->at("Id").get<int>() : 0;
    call.replyJson(roadshowPage(state, roadshows, cityId));
}

void roadshowsOfCity(ApiCall& call, ServiceState& state) {
    int cityId = call.integer("cityID");
    if (!state.demo.city(cityId))
        return call.replyError(404, "no city with this id");
    std::vector<const nlohmann::json*> roadshows;
    for (auto& roadshow : state.demo.roadshows()) {
        if (roadshow.at("CityId").get<int>() == cityId)
            roadshows.push_back(&roadshow);
    }
    call.replyJson(roadshowPage(state, roadshows, cityId));
}

void checkCanReserve(ApiCall& call, ServiceState& state) {
    auto time = call.nonEmptyText("time");
    int roadshowId = call.integer("roadshowID");
    // seatsLeft is empty only for an unknown road show or slot, so it serves as the existence
    // check; a full slot gives 0 and still answers false below.
    if (!state.reservations.seatsLeft(roadshowId, time))
        return call.replyError(404, "no road show or time slot like this");
    call.replyJson(state.reservations.canReserve(roadshowId, time));
}

void submit(ApiCall& call, ServiceState& state) {
    ReservationRequest request;
    request.roadshowId = call.integer("roadshowID");
    request.timePeriod = call.nonEmptyText("timePeriod");
    request.name = call.nonEmptyText("name");
    request.phone = call.nonEmptyText("phoneNumber");
    request.peopleCount = call.integerIn("peopleCount", 1, 3);
    request.preferredLook = call.nonEmptyText("preferredLook");
    // Parameter errors are raised before the 404 for an unknown road show, so a bad request fails
    // as bad input first.
    if (!MemberStore::isValidPhone(request.phone))
        throw BadInput("parameter \"phoneNumber\" is no 11-digit mobile number");
    if (!state.demo.roadshow(request.roadshowId))
        return call.replyError(404, "no road show with this id");
    // Checking the slot here means ReservationBook::submit, which answers Unknown for an unknown
    // slot, only gets slots that exist.
    if (!state.reservations.seatsLeft(request.roadshowId, request.timePeriod))
        throw BadInput("the road show has no time slot \"" + request.timePeriod + "\"");
    auto outcome = state.reservations.submit(call.memberId(), request);
    // Status always goes out; Reservation only when the book returned one, as on Success or for
    // the cancel outcomes that name a reservation.
    nlohmann::json reply = {{"Status", outcome.status}};
    if (outcome.reservation)
        reply["Reservation"] = state.reservations.toJson(*outcome.reservation, false);
    call.replyJson(reply);
}

void cancel(ApiCall& call, ServiceState& state) {
    auto outcome = state.reservations.cancel(call.memberId(), call.integer("reservationID"));
    nlohmann::json reply = {{"Status", outcome.status}};
    if (outcome.reservation)
        reply["Reservation"] = state.reservations.toJson(*outcome.reservation, false);
    call.replyJson(reply);
}

void defaultInfo(ApiCall& call, ServiceState& state) {
    auto member = state.members.find(call.memberId());
    auto latest = state.reservations.latestOf(call.memberId());
    // Prefills from the member's latest reservation, cancelled or not, and falls back to the
    // member's nickname and phone when there is none.
    call.replyJson({{"UserName", latest ? latest->name : member->nickname},
                    {"PhoneNumber", latest ? latest->phone : member->phone}});
}

} // namespace

void RoadshowApi::install(ApiRouter& router, ServiceState& state) {
    std::string path = prefix;
    router.get(path + "GetAll", Access::Token, [&state](ApiCall& call) { roadshowsNear(call, state); });
    router.get(path + "GetRoadshowByCity", Access::Token,
               [&state](ApiCall& call) { roadshowsOfCity(call, state); });
    router.get(path + "CheckCanReservation", Access::Member,
               [&state](ApiCall& call) { checkCanReserve(call, state); });
    router.post(path + "SubmitReservation", Access::Member, [&state](ApiCall& call) { submit(call, state); });
    // Every reservation of the member, newest first and cancelled ones included, each with its
    // Status.
    router.get(path + "GetAllReservations", Access::Member, [&state](ApiCall& call) {
        auto result = nlohmann::json::array();
        for (auto& reservation : state.reservations.reservationsOf(call.memberId()))
            result.push_back(state.reservations.toJson(reservation, true));
        call.replyJson(result);
    });
    router.get(path + "GetDefaultReservationInfo", Access::Member,
               [&state](ApiCall& call) { defaultInfo(call, state); });
    router.post(path + "CancelReservation", Access::Member, [&state](ApiCall& call) { cancel(call, state); });
}

} // namespace standin
