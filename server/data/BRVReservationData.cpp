/*
 * Builds reservations from two replies: fromSubmittedJSON reads the fields both share, and
 * fromJSON reuses it and adds the status, so a change to the shared fields belongs only in
 * fromSubmittedJSON.
 */
#include "server/data/BRVReservationData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVReservationData> BRVReservationData::fromSubmittedJSON(const core::Value& reservation) {
    auto data = std::make_shared<BRVReservationData>();
    data->mid = conversion::integer(reservation["Id"]);
    data->mvenueTitle = conversion::unchanged(reservation["Venue"]);
    data->maddress = conversion::unchanged(reservation["Address"]);
    data->mtimeStart = conversion::unchanged(reservation["Time"]);
    data->mpreferredLook = conversion::unchanged(reservation["PreferredLook"]);
    data->mpeopleCount = conversion::integer(reservation["PeopleCount"]);
    return data;
}

std::shared_ptr<BRVReservationData> BRVReservationData::fromJSON(const core::Value& element) {
    auto data = fromSubmittedJSON(element);
    // Status has horizontal space trimmed at both ends; mtimeEnd is set by neither parser.
    data->mstatus = conversion::trimmed(element["Status"]);
    return data;
}
