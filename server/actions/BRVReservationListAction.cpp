/*
 * Fetches the member's reservations from one fixed endpoint. The reply is converted into
 * BRVReservationData models for the delegate; the request argument is not read.
 */
#include "server/actions/BRVReservationListAction.h"

#include "server/actions/ReplyOrNothing.h"
#include "server/data/ModelConversion.h"

const ActionRow& BRVReservationListAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileRoadshowApi/GetAllReservations",
        .reachability = Check::Alerting,
    };
    return settings;
}

void BRVReservationListAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                       const net::HttpRequestPtr&) {
    delegate.onResponseReservationListSuccess(conversion::models<BRVReservationData>(replyOrNothing(json)));
}
