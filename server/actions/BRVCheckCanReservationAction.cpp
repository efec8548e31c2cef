/*
 * Settings of the can-reserve check: only the path, an alerting reachability test and no
 * server-error handling differ from the row's defaults.
 */
#include "server/actions/BRVCheckCanReservationAction.h"

const ActionRow& BRVCheckCanReservationAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileRoadshowApi/CheckCanReservation",
        .reachability = Check::Alerting,
        .dealsWithServerError = false,
    };
    return settings;
}
