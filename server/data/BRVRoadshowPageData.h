/*
 * Declares the road-show list page model; a missing flag reads false, a missing central id 0, and
 * a missing Roadshows array gives an empty list.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"
#include "server/data/BRVRoadShowData.h"

#include <cstdint>
#include <memory>
#include <vector>

// The road-show list reply.
class BRVRoadshowPageData : public BRVBaseData {
public:
    bool mcurrentCityHasRoadshow = false;
    int32_t mcentralRoadshowID = 0;
    std::vector<std::shared_ptr<BRVRoadShowData>> mroadshowArray;

    static std::shared_ptr<BRVRoadshowPageData> fromJSON(const core::Value& reply);

    std::string className() const override { return "BRVRoadshowPageData"; }
};
