/*
 * Turns the questions reply into message models tied to the signed-in user, logs their count and
 * passes them on.
 */
#include "server/actions/BRVGetMyQuestionsAction.h"

#include "platform/core/Log.h"
#include "server/data/ModelConversion.h"
#include "server/status/BRVStatusUtility.h"

const ActionRow& BRVGetMyQuestionsAction::row() const {
    static constexpr ActionRow settings{.path = "/umbraco/api/MobileMemberApi/GetMyQuestions"};
    return settings;
}

void BRVGetMyQuestionsAction::succeed(Delegate& delegate, const std::optional<core::Value>& json,
                                      const net::HttpRequestPtr&) {
    // Read once before the conversion, so that each question is built with the same current user.
    auto asker = BRVStatusUtility::userData();
    std::vector<std::shared_ptr<BRVMessageData>> questions;
    // A missing reply leaves the list empty, and that empty list still goes to the success
    // callback.
    if (json) {
        questions = conversion::models<BRVMessageData>(*json, [&](const core::Value& element) {
            return BRVMessageData::fromJSON(element, asker.get());
        });
    }
    core::Log::line("my questions: " + core::formatNumber("%d", static_cast<long long>(questions.size())));
    delegate.onResponseGetMyQuestionsSuccess(questions);
}
