#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"

#include <memory>
#include <string>

// A bookable time slot of a road show.
class BRVTimePeriodData : public BRVBaseData {
public:
    std::string mtime;
    bool mcanReservate = false;

    static std::shared_ptr<BRVTimePeriodData> fromJSON(const core::Value& element);

    std::string className() const override { return "BRVTimePeriodData"; }
};
