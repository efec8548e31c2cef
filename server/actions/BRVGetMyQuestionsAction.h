/*
 * Declares the my-questions action and its delegate. Parameters come from the delegate. The
 * outcome returns as a list of questions, a failure or a no-network call.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVMessageData.h"

#include <vector>

class BRVGetMyQuestionsActionDelegate {
public:
    virtual ~BRVGetMyQuestionsActionDelegate() = default;
    // Pure; every delegate must give the parameters for the request.
    virtual core::Dictionary onRequestGetMyQuestionsAction() = 0;
    // The list may be empty, because a reply with no JSON or no elements still counts as success.
    virtual void
    onResponseGetMyQuestionsSuccess(const std::vector<std::shared_ptr<BRVMessageData>>& /*questions*/) {}
    virtual void onResponseGetMyQuestionsFail() {}
    virtual void onResponseGetMyQuestionsNoNetFail() {}
};

// The member's questions with their answers, in the order of the reply.
class BRVGetMyQuestionsAction final : public BRVAction<BRVGetMyQuestionsActionDelegate> {
public:
    std::string className() const override { return "BRVGetMyQuestionsAction"; }

    void requestGetMyQuestions() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetMyQuestionsAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetMyQuestionsNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetMyQuestionsFail(); }
};
