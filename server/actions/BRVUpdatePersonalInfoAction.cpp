/*
 * Sets up the personal-info update as an alerting POST and gives a 409 status a notice of its own.
 * On success it stores the reply's member before telling the delegate.
 */
#include "server/actions/BRVUpdatePersonalInfoAction.h"

#include "server/actions/MemberReplies.h"
#include "server/status/BRVStatusUtility.h"

const ActionRow& BRVUpdatePersonalInfoAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileMemberApi/UpdatePersonalInfo",
        .method = ActionMethod::Post,
        .jsonTest = Check::Alerting,
        .dealsWithServerError = false,
    };
    return settings;
}

// Returning true claims the status for this action. Only 409 does that; every other status returns
// false and is left to the base.
bool BRVUpdatePersonalInfoAction::answeredOwnStatus(const net::HttpRequestPtr& request) {
    if (request->statusCode() != 409)
        return false;
    BRVStatusUtility::showNotice("您输入的手机号码已存在");
    return true;
}

void BRVUpdatePersonalInfoAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                          const net::HttpRequestPtr&) {
    // Success needs a stored member, so a reply that is no object or has ID 0 ends in the fail
    // callback.
    if (MemberReplies::saveMember(json))
        delegate.onResponseUpdatePersonalInfoSuccess();
    else
        delegate.onResponseUpdatePersonalInfoFail();
}
