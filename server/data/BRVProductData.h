#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"
#include "server/data/BRVRateInfoData.h"

#include <cstdint>
#include <memory>
#include <string>

// A product.
class BRVProductData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mimageUrl;
    std::string mtitle;
    std::string mdescription;
    std::shared_ptr<BRVRateInfoData> mrateInfoData;
    std::string mbuyLink;

    // The ScanProduct reply: the rating carries the member's own rate only.
    static std::shared_ptr<BRVProductData> fromScanProductJSON(const core::Value& reply);
    // The product GetDetail reply.
    static std::shared_ptr<BRVProductData> fromDetailJSON(const core::Value& reply);
    // One element of the GetRelatedProducts reply: no buy link.
    static std::shared_ptr<BRVProductData> fromRelatedProductJSON(const core::Value& element);
    // A step's "RelatedProduct": always a record, without rating, the buy link as safe text.
    static std::shared_ptr<BRVProductData> fromStepProductJSON(const core::Value& relatedProduct);

    std::string className() const override { return "BRVProductData"; }
};
