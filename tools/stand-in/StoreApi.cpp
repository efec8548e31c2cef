/*
 * Registers three token-protected GET routes of MobileStoreApi, each answering from the demo's
 * stores. Two routes find stores near a required position through replyNearby and differ only in
 * the filter they pass: every store, or only stores listing the promotion. The third lists the
 * stores whose CityId matches, with distances only when a position is given. Each answer is
 * {"Status", "Stores"}, where each store is reduced by storeRecord.
 */
#include "tools/stand-in/StoreApi.h"

#include "tools/stand-in/Position.h"

#include <algorithm>
#include <cstdio>

namespace standin {

namespace {

constexpr const char* prefix = "/umbraco/api/MobileStoreApi/";
constexpr double nearbyKilometres = 50;
constexpr double cityRadiusKilometres = 100;

// nlohmann's at throws when a store has no "PromotionIDs".
bool hasPromotion(const nlohmann::json& store, int promotionId) {
    auto& ids = store.at("PromotionIDs");
    return std::find(ids.begin(), ids.end(), promotionId) != ids.end();
}

// The store with "Distance" in kilometres from the position ("" without one).
nlohmann::json storeRecord(const nlohmann::json& store, const std::optional<Position>& position) {
    // Stays "" without a position. For example, 3.14159 km formats as "3.1".
    std::string distance;
    if (position) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", position->kilometresTo(store));
        distance = text;
    }
    nlohmann::json record;
    // Only these keys are copied, and at throws if any one is missing from the demo record.
    for (auto* key : {"ID", "Name", "Address", "Longitude", "Latitude", "PhoneNumer", "OpeningTime"})
        record[key] = store.at(key);
    record["HasPromotion"] = !store.at("PromotionIDs").empty();
    record["Distance"] = distance;
    return record;
}

// The stores the filter keeps within 50 km, nearest first; "UnknownCity" far from every city.
void replyNearby(ApiCall& call, ServiceState& state, const Position& position,
                 const std::function<bool(const nlohmann::json&)>& keep) {
    // The filter runs first, then the 50 km cut, which keeps a store exactly 50 km away.
    std::vector<const nlohmann::json*> stores;
    for (auto& store : state.demo.stores()) {
        if (keep(store) && position.kilometresTo(store) <= nearbyKilometres)
            stores.push_back(&store);
    }
    // std::sort is not stable, so stores at equal distance may come back in any order.
    std::sort(stores.begin(), stores.end(),
              [&](auto* a, auto* b) { return position.kilometresTo(*a) < position.kilometresTo(*b); });
    auto records = nlohmann::json::array();
    for (auto* store : stores)
        records.push_back(storeRecord(*store, position));
    auto* city = position.nearest(state.demo.cities());
    // For example, with no store within 50 km but a city 80 km away the status is NoStoreNearBy;
    // with the nearest city 120 km away, or no cities at all, it is UnknownCity.
    std::string status = !records.empty()                                               ? "Success"
                         : city && position.kilometresTo(*city) <= cityRadiusKilometres ? "NoStoreNearBy"
                                                                                        : "UnknownCity";
    call.replyJson({{"Status", status}, {"Stores", records}});
}

void storesOfCity(ApiCall& call, ServiceState& state) {
    int cityId = call.integer("cityID");
    auto position = Position::optional(call);
    // An unknown city gets UnknownCity with an empty list rather than an error.
    if (!state.demo.city(cityId))
        return call.replyJson({{"Status", "UnknownCity"}, {"Stores", nlohmann::json::array()}});
    auto records = nlohmann::json::array();
    // Stores come out in demo order, not sorted by distance.
    for (auto& store : state.demo.stores()) {
        if (store.at("CityId").get<int>() == cityId)
            records.push_back(storeRecord(store, position));
    }
    call.replyJson({{"Status", records.empty() ? "NoStoresInCity" : "Success"}, {"Stores", records}});
}

} // namespace

void StoreApi::install(ApiRouter& router, ServiceState& state) {
    std::string path = prefix;
    router.get(path + "GetStores", Access::Token, [&state](ApiCall& call) {
        // A filter that keeps everything, so only the 50 km cut applies.
        replyNearby(call, state, Position::required(call), [](const nlohmann::json&) { return true; });
    });
    router.get(path + "GetStoresByPromotion", Access::Token, [&state](ApiCall& call) {
        auto position = Position::required(call);
        int promotionId = call.integer("promotionID");
        // An unknown promotion gets 404 before any store is searched.
        if (!state.demo.promotion(promotionId))
            return call.replyError(404, "no promotion with this id");
        replyNearby(call, state, position,
                    [promotionId](const nlohmann::json& store) { return hasPromotion(store, promotionId); });
    });
    router.get(path + "GetStoresByCity", Access::Token,
               [&state](ApiCall& call) { storesOfCity(call, state); });
}

} // namespace standin
