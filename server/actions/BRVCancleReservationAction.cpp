/*
 * Settings of the reservation cancel: a default-engine POST whose reachability and JSON tests both
 * alert, without the common server-error handling.
 */
#include "server/actions/BRVCancleReservationAction.h"

const ActionRow& BRVCancleReservationAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileRoadshowApi/CancelReservation",
        .method = ActionMethod::DefaultPost,
        .reachability = Check::Alerting,
        .jsonTest = Check::Alerting,
        .dealsWithServerError = false,
    };
    return settings;
}
