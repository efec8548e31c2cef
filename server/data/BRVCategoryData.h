/*
 * Declares the look category model, holding a numeric id, a title and an image address, all filled
 * by fromJSON.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <memory>
#include <string>

// A look category.
class BRVCategoryData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mtitle;
    std::string mimageUrl;

    static std::shared_ptr<BRVCategoryData> fromJSON(const core::Value& element);

    std::string className() const override { return "BRVCategoryData"; }
};
