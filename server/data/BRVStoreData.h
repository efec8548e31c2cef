#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <memory>
#include <string>

// A store.
class BRVStoreData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mname;
    std::string maddress;
    std::string mstoreType;
    float mlongitude = 0;
    float mlatitude = 0;
    std::string mphoneNumber;
    std::string mopeningTime;
    bool mhasPromotion = false;
    std::string mdistance;

    static std::shared_ptr<BRVStoreData> fromJSON(const core::Value& element);

    std::string className() const override { return "BRVStoreData"; }
};
