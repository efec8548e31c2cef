/*
 * Borrows the like row from BRVLikeReply and, on success, passes the reply's like counts to the
 * delegate.
 */
#include "server/actions/BRVLikeAction.h"

#include "server/actions/BRVLikeReply.h"

const ActionRow& BRVLikeAction::row() const {
    return BRVLikeReply::row();
}

void BRVLikeAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                            const net::HttpRequestPtr&) {
    delegate.onResponseLikeSuccess(BRVLikeReply::counts(*json));
}
