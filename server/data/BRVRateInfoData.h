#pragma once

#include "server/data/BRVBaseData.h"

#include <cstdint>

// A product's rating: the member's own rate and the average.
class BRVRateInfoData : public BRVBaseData {
public:
    int32_t mrate = 0;
    float mrateCount = 0;

    std::string className() const override { return "BRVRateInfoData"; }
};
