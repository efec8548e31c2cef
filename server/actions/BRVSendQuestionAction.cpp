#include "server/actions/BRVSendQuestionAction.h"

#include "server/actions/MemberReplies.h"

const ActionRow& BRVSendQuestionAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileMemberApi/SendQuestion",
        .method = ActionMethod::Post,
    };
    return settings;
}

void BRVSendQuestionAction::cancelAllRequest() {
    BRVBaseAction::cancelAllRequest();
    m_delegate.reset();
    MemberReplies::cancelHeldRequest(m_request);
}
