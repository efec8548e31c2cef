/*
 * Submits a reservation as a DefaultPost. The delegate gets the reply's Status unchanged, together
 * with the reservation built from the reply's Reservation.
 */
#include "server/actions/BRVSubmitReservationAction.h"

#include "server/data/ModelConversion.h"

const ActionRow& BRVSubmitReservationAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileRoadshowApi/SubmitReservation",
        .method = ActionMethod::DefaultPost,
        .reachability = Check::Alerting,
        .jsonTest = Check::Quiet,
    };
    return settings;
}

void BRVSubmitReservationAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                         const net::HttpRequestPtr&) {
    // Both values come from the same reply: Status goes through conversion::unchanged and
    // Reservation through fromSubmittedJSON.
    delegate.onResponseSubmitReservationSuccess(
        conversion::unchanged((*json)["Status"]),
        BRVReservationData::fromSubmittedJSON((*json)["Reservation"]));
}
