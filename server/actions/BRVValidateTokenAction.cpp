/*
 * Sends the token check with no status test and reads the raw reply text as a boolean. Cancelling
 * also ends the held request without a callback.
 */
#include "server/actions/BRVValidateTokenAction.h"

const ActionRow& BRVValidateTokenAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileGeneralApi/ValidateToken",
        .statusTest = Check::None,
    };
    return settings;
}

void BRVValidateTokenAction::succeed(Delegate& delegate, const std::optional<core::Value>&,
                                     const net::HttpRequestPtr& request) {
    // The parsed JSON is ignored. A false reply counts as a timed-out token, not a failure.
    if (core::Value(request->responseText()).boolValue())
        delegate.onResponseValidateTokenSuccess();
    else
        delegate.onResponseValidateTokenTimeOut();
}

void BRVValidateTokenAction::cancelAllRequest() {
    // The base cancel runs first, then cancelSilently.
    BRVBaseAction::cancelAllRequest();
    cancelSilently();
}
