#include "server/data/BRVStoreData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVStoreData> BRVStoreData::fromJSON(const core::Value& element) {
    auto store = std::make_shared<BRVStoreData>();
    store->mid = conversion::integer(element["ID"]);
    store->mname = conversion::unchanged(element["Name"]);
    store->maddress = conversion::unchanged(element["Address"]);
    store->mlongitude = conversion::real(element["Longitude"]);
    store->mlatitude = conversion::real(element["Latitude"]);
    // The server spells the key so.
    store->mphoneNumber = conversion::unchanged(element["PhoneNumer"]);
    store->mopeningTime = conversion::unchanged(element["OpeningTime"]);
    store->mhasPromotion = conversion::boolean(element["HasPromotion"]);
    store->mdistance = conversion::unchanged(element["Distance"]);
    return store;
}
