/*
 * Declares the road-show model; fromJSON fills every field except mimageUrl and muserTimePeriod,
 * which stay empty until other code sets them.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"
#include "server/data/BRVTimePeriodData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A road show.
class BRVRoadShowData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mcityName;
    // Seconds since 1970 as decimal text.
    std::string mdateBegin;
    std::string mstatus;
    std::string mimageUrl;
    std::vector<std::string> mperferredLooks;
    // Shared pointers in array order; empty when the reply has no TimePeriods array.
    std::vector<std::shared_ptr<BRVTimePeriodData>> mtimePeriods;
    std::string muserTimePeriod;
    std::string mvenueAddress;
    std::string mvenue;
    std::string mvenueDetail;

    static std::shared_ptr<BRVRoadShowData> fromJSON(const core::Value& element);

    std::string className() const override { return "BRVRoadShowData"; }
};
