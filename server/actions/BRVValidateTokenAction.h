#pragma once

#include "server/actions/BRVAction.h"

class BRVValidateTokenActionDelegate {
public:
    virtual ~BRVValidateTokenActionDelegate() = default;
    virtual core::Dictionary onRequestValidateTokenAction() = 0;
    virtual void onResponseValidateTokenSuccess() {}
    virtual void onResponseValidateTokenFail() {}
    virtual void onResponseValidateTokenTimeOut() {}
    virtual void onResponseValidateTokenNoNetFail() {}
};

// Asks whether the held token is still valid: the reply text read as a boolean.
class BRVValidateTokenAction final : public BRVAction<BRVValidateTokenActionDelegate> {
public:
    std::string className() const override { return "BRVValidateTokenAction"; }

    void requestValidateToken() { send(); }
    // Forgets the delegate and ends the held request with no callback.
    void cancelAllRequest() override;

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestValidateTokenAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseValidateTokenNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>&,
                 const net::HttpRequestPtr& request) override;
    void fail(Delegate& delegate) override { delegate.onResponseValidateTokenFail(); }
};
