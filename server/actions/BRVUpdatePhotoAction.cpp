/*
 * Points the photo upload at its POST endpoint. On success it stores the reply's member and hands
 * it to the delegate, or reports failure when no member could be stored.
 */
#include "server/actions/BRVUpdatePhotoAction.h"

#include "server/actions/MemberReplies.h"

const ActionRow& BRVUpdatePhotoAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileMemberApi/UpdatePhoto",
        .method = ActionMethod::Post,
    };
    return settings;
}

void BRVUpdatePhotoAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                   const net::HttpRequestPtr&) {
    // Null when the reply is no JSON object or its ID is 0.
    auto member = MemberReplies::saveMember(json);
    if (member)
        delegate.onResponseUpdatePhotoSuccess(member);
    else
        delegate.onResponseUpdatePhotoFail();
}
