/*
 * Looks up a scanned product. A 404 status gets its own callback. A reply that succeeds becomes a
 * product through fromScanProductJSON.
 */
#include "server/actions/BRVScanProductAction.h"

const ActionRow& BRVScanProductAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileProductApi/ScanProduct",
        .jsonTest = Check::Alerting,
    };
    return settings;
}

// Returns true only for status 404, after calling onResponseScanProductFailWith404 through
// withDelegate. Any other status returns false and is not handled here.
bool BRVScanProductAction::answeredOwnStatus(const net::HttpRequestPtr& request) {
    if (request->statusCode() != 404)
        return false;
    withDelegate([](Delegate& delegate) { delegate.onResponseScanProductFailWith404(); });
    return true;
}

void BRVScanProductAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                   const net::HttpRequestPtr&) {
    delegate.onResponseScanProductSuccess(BRVProductData::fromScanProductJSON(*json));
}
