/*
 * Signs in through a social network. The whole reply is saved as the member. Only if that works is
 * the reply passed to the delegate as a dictionary.
 */
#include "server/actions/BRVSNSLoginAction.h"

#include "server/actions/MemberReplies.h"

const ActionRow& BRVSNSLoginAction::row() const {
    static constexpr ActionRow settings{
        .path = "/Umbraco/api/MobileMemberApi/SNSLogin",
        .jsonTest = Check::Alerting,
        .dealsWithServerError = false,
    };
    return settings;
}

void BRVSNSLoginAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                const net::HttpRequestPtr&) {
    // If saveMember rejects the reply, the delegate gets onResponseSNSLoginFail and not the reply.
    if (!MemberReplies::saveMember(*json)) {
        delegate.onResponseSNSLoginFail();
        return;
    }
    delegate.onResponseSNSLoginSuccess(*json->dictionary());
}
