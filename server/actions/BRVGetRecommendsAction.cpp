/*
 * Fetches the home screen's recommended looks and treats an empty list as a failure. It logs the
 * status code before the shared server-error handling.
 */
#include "server/actions/BRVGetRecommendsAction.h"

#include "platform/core/Log.h"
#include "server/actions/ReplyModels.h"
#include "server/status/BRVStatusUtility.h"

const ActionRow& BRVGetRecommendsAction::row() const {
    // Uses a quiet status test and turns off the common server error handling;
    // reportRequestFailure runs that handling itself instead.
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileLookApi/GetRecommends",
        .statusTest = Check::Quiet,
        // The status is logged before the common failure handling: see reportRequestFailure.
        .dealsWithServerError = false,
    };
    return settings;
}

void BRVGetRecommendsAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                     const net::HttpRequestPtr&) {
    auto looks = replyModels<BRVLookData>(json);
    // An empty list goes to the failure callback, so the delegate is never given zero looks.
    if (looks.empty())
        delegate.onResponseGetRecommendsDataFail();
    else
        delegate.onResponseGetRecommendsDataSuccess(looks);
}

void BRVGetRecommendsAction::reportRequestFailure(const net::HttpRequestPtr& request) {
    core::Log::line("request-responseStatusCode--------" +
                    core::formatNumber("%d", static_cast<long long>(request->statusCode())));
    // Runs after the status code is logged and before the ordinary failure report, keeping that
    // order of log, server error handling, then delegate.
    BRVStatusUtility::dealServerResponseERROR(request);
    reportFailure();
}
