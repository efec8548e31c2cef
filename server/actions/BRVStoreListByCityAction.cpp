#include "server/actions/BRVStoreListByCityAction.h"

namespace {

constexpr double timeoutSeconds = 20;

} // namespace

const ActionRow& BRVStoreListByCityAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileStoreApi/GetStoresByCity",
        .reachability = Check::Alerting,
        .jsonTest = Check::Alerting,
    };
    return settings;
}

// The engine has started the request; the transfer begins on a later turn, so the time-out holds.
void BRVStoreListByCityAction::didBuildRequest(net::HttpRequest& request) {
    request.setTimeoutSeconds(timeoutSeconds);
}
