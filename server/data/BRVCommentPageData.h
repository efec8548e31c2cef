/*
 * Declares a page of product comments, holding the total count, the page number and that page's
 * comment models, all built from one reply by fromJSON.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"
#include "server/data/BRVCommentData.h"

#include <cstdint>
#include <memory>
#include <vector>

// One page of product comments.
class BRVCommentPageData : public BRVBaseData {
public:
    int32_t mtotalCount = 0;
    int32_t mcurrentPage = 0;
    std::vector<std::shared_ptr<BRVCommentData>> mcommentsArray;

    static std::shared_ptr<BRVCommentPageData> fromJSON(const core::Value& reply);

    std::string className() const override { return "BRVCommentPageData"; }
};
