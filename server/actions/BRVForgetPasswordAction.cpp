/*
 * Settings and own 404 handling of the password reset: a POST without the common server-error
 * handling.
 */
#include "server/actions/BRVForgetPasswordAction.h"

#include "server/actions/MemberReplies.h"

const ActionRow& BRVForgetPasswordAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileMemberApi/ForgetPassword",
        .method = ActionMethod::Post,
        .dealsWithServerError = false,
    };
    return settings;
}

// A 404 alerts here and returns true, so no status test or delegate callback follows; any other
// status goes on.
bool BRVForgetPasswordAction::answeredOwnStatus(const net::HttpRequestPtr& request) {
    if (request->statusCode() != 404)
        return false;
    MemberReplies::alert("提示", "您所输入的Email不存在，请重新输入");
    return true;
}
