#pragma once

#include "server/actions/BRVAction.h"

class BRVSendQuestionActionDelegate {
public:
    virtual ~BRVSendQuestionActionDelegate() = default;
    virtual core::Dictionary onRequestSendQuestionAction() = 0;
    virtual void onResponseSendQuestionSuccess() {}
    virtual void onResponseSendQuestionFail() {}
    virtual void onResponseSendQuestionNoNetFail() {}
};

// Sends the member's question, on a product or in general. The reply's body is not read.
class BRVSendQuestionAction final : public BRVAction<BRVSendQuestionActionDelegate> {
public:
    std::string className() const override { return "BRVSendQuestionAction"; }

    // Forgets the delegate and ends the held request with no callback.
    void cancelAllRequest() override;
    void requestSendQuestion() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestSendQuestionAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseSendQuestionNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>&, const net::HttpRequestPtr&) override {
        delegate.onResponseSendQuestionSuccess();
    }
    void fail(Delegate& delegate) override { delegate.onResponseSendQuestionFail(); }
};
