/*
 * Signs in, shows its own alert on a 404, and stores the member of a successful reply.
 */
#include "server/actions/BRVLoginAction.h"

#include "server/actions/MemberReplies.h"

const ActionRow& BRVLoginAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileMemberApi/Login",
        .dealsWithServerError = false,
    };
    return settings;
}

bool BRVLoginAction::answeredOwnStatus(const net::HttpRequestPtr& request) {
    // Any other status returns false and goes on to the common status test.
    if (request->statusCode() != 404)
        return false;
    MemberReplies::alert("提示", "用户名或密码错误");
    // Returning true ends the request here, after the alert, so no delegate callback follows.
    return true;
}

void BRVLoginAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                             const net::HttpRequestPtr&) {
    auto member = MemberReplies::saveMember(json);
    // A null result means no member was stored, so the login is reported as failed.
    if (member)
        delegate.onResponseLoginSuccess(member);
    else
        delegate.onResponseLoginFail();
}
