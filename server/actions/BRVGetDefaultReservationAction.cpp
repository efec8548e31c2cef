/*
 * Settings of the reservation defaults: an alerting reachability test, quiet status and JSON
 * tests, and no common server-error handling.
 */
#include "server/actions/BRVGetDefaultReservationAction.h"

const ActionRow& BRVGetDefaultReservationAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileRoadshowApi/GetDefaultReservationInfo",
        .reachability = Check::Alerting,
        .statusTest = Check::Quiet,
        .jsonTest = Check::Quiet,
        .dealsWithServerError = false,
    };
    return settings;
}
