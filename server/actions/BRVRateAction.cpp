/*
 * Posts a product rating and reports the server's plain-text reply as the rate count.
 */
#include "server/actions/BRVRateAction.h"

const ActionRow& BRVRateAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileProductApi/RateProduct",
        .method = ActionMethod::Post,
        .statusTest = Check::Quiet,
    };
    return settings;
}

void BRVRateAction::succeed(Delegate& delegate, const std::optional<core::Value>&,
                            const net::HttpRequestPtr& request) {
    auto rateInfo = std::make_shared<BRVRateInfoData>();
    // The number is parsed from the raw response text; the json argument is not read.
    rateInfo->mrateCount = core::Value(request->responseText()).floatValue();
    delegate.onResponseRateSuccess(rateInfo);
}
