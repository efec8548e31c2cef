/*
 * Likes a look using BRVLikeReply's row and counts. The tag travels in the request's extras and
 * comes back with the counts.
 */
#include "server/actions/BRVLooksLikeAction.h"

#include "server/actions/BRVLikeReply.h"

namespace {

constexpr const char* tagKey = "LookTag";

} // namespace

const ActionRow& BRVLooksLikeAction::row() const {
    return BRVLikeReply::row();
}

void BRVLooksLikeAction::requestLooksLikeIt(int tag) {
    m_tag = tag;
    send();
}

void BRVLooksLikeAction::didBuildRequest(net::HttpRequest& request) {
    request.userInfo().extras.set(tagKey, m_tag);
}

void BRVLooksLikeAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                 const net::HttpRequestPtr& request) {
    auto counts = BRVLikeReply::counts(*json);
    // The tag is read from the request, not from m_tag, so each reply keeps its own tag even after
    // a later call changes m_tag.
    counts.set(tagKey, request->userInfo().extras[tagKey].intValue());
    delegate.onResponseLooksLikeSuccess(counts);
}
