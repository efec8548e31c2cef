/*
 * Sets up the product detail request, logs each status code it sees and turns the JSON reply into
 * one product.
 */
#include "server/actions/BRVGetProductDetailAction.h"

#include "platform/core/Log.h"

const ActionRow& BRVGetProductDetailAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileProductApi/GetDetail",
        .jsonTest = Check::Alerting,
    };
    return settings;
}

// No status of its own: only logs the status code before the common status test.
bool BRVGetProductDetailAction::answeredOwnStatus(const net::HttpRequestPtr& request) {
    core::Log::line(core::formatNumber("%d", static_cast<long long>(request->statusCode())));
    // Returning false hands the status on to the common test, so this hook never ends the request
    // itself.
    return false;
}

void BRVGetProductDetailAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                        const net::HttpRequestPtr&) {
    // Reads *json directly and relies on the row's alerting JSON test that stands in front of this
    // path.
    delegate.onResponseGetProductDetailSuccess(BRVProductData::fromDetailJSON(*json));
}
