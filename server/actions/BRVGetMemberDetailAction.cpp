/*
 * Fetches the member detail, stores it and hands the stored member to the delegate.
 */
#include "server/actions/BRVGetMemberDetailAction.h"

#include "server/actions/MemberReplies.h"

const ActionRow& BRVGetMemberDetailAction::row() const {
    static constexpr ActionRow settings{.path = "/umbraco/api/MobileMemberApi/GetDetail"};
    return settings;
}

void BRVGetMemberDetailAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                       const net::HttpRequestPtr&) {
    auto member = MemberReplies::saveMember(json);
    // A null result from saveMember means nothing was stored, and that case is reported as a
    // failure rather than a success.
    if (member)
        delegate.onResponseGetMemberDetailSuccess(member);
    else
        delegate.onResponseGetMemberDetailFail();
}
