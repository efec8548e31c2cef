/*
 * Reads the notification count from the plain reply text and keeps it as a common parameter.
 */
#include "server/actions/BRVGetNotificationNumberAction.h"

#include "server/engine/BRVDataInterface.h"

const ActionRow& BRVGetNotificationNumberAction::row() const {
    static constexpr ActionRow settings{.path = "/umbraco/api/MobileMemberApi/GetMyQuestionNotification"};
    return settings;
}

void BRVGetNotificationNumberAction::succeed(Delegate& delegate, const std::optional<core::Value>&,
                                             const net::HttpRequestPtr& request) {
    // The body is parsed as a number, not as JSON, so the json argument is ignored.
    auto count = core::Value(request->responseText()).intValue();
    // A negative count is treated as a failure and leaves the stored number unchanged.
    if (count < 0) {
        delegate.onResponseGetNotificationNumberFail();
        return;
    }
    BRVDataInterface::setCommonParam("NotificationNumber", count);
    delegate.onResponseGetNotificationNumberSuccess();
}
