/*
 * Declares the promotion model that fromJSON fills; mid defaults to 0, strings to empty, and the
 * two date fields hold six-decimal "%f" text.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <memory>
#include <string>

// A promotion.
class BRVPromotionData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mtitle;
    std::string mdescription;
    std::string mstoreType;
    std::string mimageUrl;
    std::string mdateStart;
    std::string mdateEnd;
    std::string mpromotionTypes;

    static std::shared_ptr<BRVPromotionData> fromJSON(const core::Value& element);

    std::string className() const override { return "BRVPromotionData"; }
};
