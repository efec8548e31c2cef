#include "server/data/BRVStoreData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVStoreData> BRVStoreData::fromJSON(const core::Value& element) {
    auto store = std::make_shared<BRVStoreData>();
    store->mid = conversion::integer(element["ID"]);
    store->mname = conversion::unchanged(element["Name"]);
    store->maddress = conversion::unchanged(element["Address"]);
    auto longitude = conversion::degrees(element["Longitude"], 180);
    auto latitude = conversion::degrees(element["Latitude"], 90);
    if (longitude && latitude) {
        store->mlongitude = *longitude;
        store->mlatitude = *latitude;
    }
    // The server spells the key so.
    store->mphoneNumber = conversion::unchanged(element["PhoneNumer"]);
    store->mopeningTime = conversion::unchanged(element["OpeningTime"]);
    store->mhasPromotion = conversion::boolean(element["HasPromotion"]);
    // A distance measured from coordinates that are off the earth means nothing; a store without any
    // keeps the distance the server gave.
    bool coordinatesGiven = !element["Longitude"].isMissing() || !element["Latitude"].isMissing();
    if (store->position() || !coordinatesGiven)
        store->mdistance = conversion::unchanged(element["Distance"]);
    return store;
}

std::optional<core::Coordinate> BRVStoreData::position() const {
    core::Coordinate coordinate{mlatitude, mlongitude};
    return coordinate.isValid() ? std::optional(coordinate) : std::nullopt;
}
