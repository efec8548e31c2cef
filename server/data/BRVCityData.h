/*
 * Declares the city model, a numeric id and a name, filled from one JSON list element by fromJSON.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <cstdint>
#include <memory>
#include <string>

// A city.
class BRVCityData : public BRVBaseData {
public:
    int32_t mid = 0;
    std::string mcityName;

    static std::shared_ptr<BRVCityData> fromJSON(const core::Value& element);

    std::string className() const override { return "BRVCityData"; }
};
