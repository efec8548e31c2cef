#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"
#include "server/data/BRVLookData.h"

#include <cstdint>
#include <memory>
#include <vector>

// One page of looks of a search or a category filter.
class BRVLookPageData : public BRVBaseData {
public:
    int32_t mtotalCount = 0;
    std::vector<std::shared_ptr<BRVLookData>> mlooksArray;
    bool misUpOrDown = false;
    int32_t mcurrentPage = 0;

    // `upOrDown` is the request's own "searchType" or "categoryType" value; it is kept only when the
    // page holds looks.
    static std::shared_ptr<BRVLookPageData> fromJSON(const core::Value& reply, const core::Value& upOrDown);

    std::string className() const override { return "BRVLookPageData"; }
};
