/*
 * Settings and reply of the comment page: an alerting JSON test, then BRVCommentPageData::fromJSON
 * builds one page from the parsed reply.
 */
#include "server/actions/BRVGetCommentsAction.h"

const ActionRow& BRVGetCommentsAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileProductApi/GetComments",
        .jsonTest = Check::Alerting,
    };
    return settings;
}

void BRVGetCommentsAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                   const net::HttpRequestPtr&) {
    delegate.onResponseGetCommentsSuccess(BRVCommentPageData::fromJSON(*json));
}
