#pragma once

#include "platform/core/Coordinate.h"
#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

// A store.
class BRVStoreData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mname;
    std::string maddress;
    std::string mstoreType;
    // Not a number while the store has no usable place (a missing, non-finite or out-of-range value).
    float mlongitude = std::numeric_limits<float>::quiet_NaN();
    float mlatitude = std::numeric_limits<float>::quiet_NaN();
    std::string mphoneNumber;
    std::string mopeningTime;
    bool mhasPromotion = false;
    std::string mdistance;

    // A store whose coordinates are given but unusable has no distance either.
    static std::shared_ptr<BRVStoreData> fromJSON(const core::Value& element);

    // The store's place on the map; nothing when it has none.
    std::optional<core::Coordinate> position() const;

    std::string className() const override { return "BRVStoreData"; }
};
