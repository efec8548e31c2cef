/*
 * Changes the password. A status word other than Success ends in its mapped alert. A Success reply
 * must also carry a non-empty Token. That token becomes the common "token" parameter and the user
 * data is saved before the delegate hears of success.
 */
#include "server/actions/BRVResetPasswordAction.h"

#include "server/actions/MemberReplies.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"

#include <algorithm>

namespace {

// Pairs each password-change status word with its alert text.
constexpr MemberReplies::StatusWord statusWords[] = {
    {"Unknown", "修改失败"},
    {"SamePassword", "两次密码不能相同"},
    {"CurrentPasswordNotPassValidation", "旧密码不符合规范"},
    {"NewPasswordNotPassValidation", "请正确输入新密码"},
    {"MemberNotValidate", "请正确输入旧密码"},
};

// The reply's "Token" without its double quotes; empty when there is none.
std::string tokenOf(const core::Value& reply) {
    // text() gives a pointer; a null pointer makes the token an empty string.
    const auto* text = reply["Token"].text();
    std::string token = text ? *text : std::string();
    // Every double quote is removed, so a Token written as "ab" with its quotes becomes ab.
    std::erase(token, '"');
    return token;
}

} // namespace

const ActionRow& BRVResetPasswordAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileMemberApi/ResetPassword",
        .method = ActionMethod::Post,
        .jsonTest = Check::Alerting,
        .dealsWithServerError = false,
    };
    return settings;
}

void BRVResetPasswordAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                     const net::HttpRequestPtr&) {
    auto word = MemberReplies::statusWord(json);
    if (word != "Success") {
        MemberReplies::alertStatusWord(statusWords, word);
        return;
    }
    auto token = tokenOf(*json);
    // An empty token, whether absent or made only of quotes, calls onResponseResetPasswordFail
    // without an alert.
    if (token.empty()) {
        delegate.onResponseResetPasswordFail();
        return;
    }
    // The token is set first, then the user data is saved, and success is reported only after
    // both.
    BRVDataInterface::setCommonParam("token", token);
    BRVStatusUtility::saveUserData(BRVStatusUtility::userData());
    delegate.onResponseResetPasswordSuccess();
}
