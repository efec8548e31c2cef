/*
 * Registers a member. The reply's status word is checked first, and any word but Success shows its
 * mapped alert. Only after that is the reply's Member saved and handed to the delegate.
 */
#include "server/actions/BRVRegisterAction.h"

#include "server/actions/MemberReplies.h"
#include "server/status/BRVStatusUtility.h"

namespace {

// Pairs each server status word with the alert text that alertStatusWord looks up for it.
constexpr MemberReplies::StatusWord statusWords[] = {
    {"Unknown", "未知错误"},
    {"EmailNotPassValidation", "邮箱不可用"},
    {"EmailAlreadyExist", "邮箱已经存在"},
    {"PasswordNotPassValidation", "密码不可用"},
    {"NickNameNotPassValidation", "昵称不可用"},
    {"PhoneNotPassValidation", "电话不可用"},
    {"PhoneAlreadyExist", "手机号码已经存在"},
};

} // namespace

// The verdict comes before the JSON test, so a reply that is no JSON shows the verdict alert.
const ActionRow& BRVRegisterAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileMemberApi/Register",
        .method = ActionMethod::Post,
        .dealsWithServerError = false,
    };
    return settings;
}

void BRVRegisterAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                const net::HttpRequestPtr&) {
    auto word = MemberReplies::statusWord(json);
    // Any word other than Success shows its alert and returns without calling the delegate.
    if (word != "Success") {
        MemberReplies::alertStatusWord(statusWords, word);
        return;
    }
    // A Success reply yields nullptr, and so onResponseRegisterFail, if it fails the JSON success
    // test or its Member does not save to a member.
    auto member = BRVStatusUtility::isRequestJSONSuccess(*json) ? MemberReplies::saveMember((*json)["Member"])
                                                                : nullptr;
    if (member)
        delegate.onResponseRegisterSuccess(member);
    else
        delegate.onResponseRegisterFail();
}
