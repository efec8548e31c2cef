/*
 * Declares one step of a look; fromJSON sets mproductData to a product built without a rating, so
 * that product's mrateInfoData is null.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"
#include "server/data/BRVProductData.h"

#include <memory>
#include <string>

// One step of a look.
class BRVStepData : public BRVBaseData {
public:
    std::string mimageUrl;
    std::string mtitle;
    std::string mdescription;
    std::shared_ptr<BRVProductData> mproductData;

    static std::shared_ptr<BRVStepData> fromJSON(const core::Value& step);

    std::string className() const override { return "BRVStepData"; }
};
