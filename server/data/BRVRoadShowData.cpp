/*
 * Builds a road show from a list element, with its preferred looks as a list of texts and its
 * bookable periods each parsed by BRVTimePeriodData::fromJSON in array order.
 */
#include "server/data/BRVRoadShowData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVRoadShowData> BRVRoadShowData::fromJSON(const core::Value& element) {
    auto roadShow = std::make_shared<BRVRoadShowData>();
    roadShow->mid = conversion::integer(element["Id"]);
    roadShow->mcityName = conversion::unchanged(element["CityName"]);
    roadShow->mdateBegin = conversion::unchanged(element["Date"]);
    roadShow->mstatus = conversion::unchanged(element["Status"]);
    // An element that is neither text nor number becomes an empty string, so the list keeps the
    // array's length.
    roadShow->mperferredLooks = conversion::texts(element["PreferredLooks"]);
    roadShow->mtimePeriods = conversion::models<BRVTimePeriodData>(element["TimePeriods"]);
    roadShow->mvenueAddress = conversion::unchanged(element["Address"]);
    roadShow->mvenue = conversion::unchanged(element["Venue"]);
    roadShow->mvenueDetail = conversion::unchanged(element["VenueDetail"]);
    return roadShow;
}
