/*
 * Posts the member's question. Cancelling also silences the held request.
 */
#include "server/actions/BRVSendQuestionAction.h"

const ActionRow& BRVSendQuestionAction::row() const {
    static constexpr ActionRow settings{
        .path = "/umbraco/api/MobileMemberApi/SendQuestion",
        .method = ActionMethod::Post,
    };
    return settings;
}

void BRVSendQuestionAction::cancelAllRequest() {
    // The base cancel runs first, then cancelSilently.
    BRVBaseAction::cancelAllRequest();
    cancelSilently();
}
