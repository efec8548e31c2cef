/*
 * Builds one road-show time slot: the time as delivered text and whether it can be booked, false
 * when missing.
 */
#include "server/data/BRVTimePeriodData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVTimePeriodData> BRVTimePeriodData::fromJSON(const core::Value& element) {
    auto period = std::make_shared<BRVTimePeriodData>();
    period->mtime = conversion::unchanged(element["Time"]);
    period->mcanReservate = conversion::boolean(element["CanReservate"]);
    return period;
}
