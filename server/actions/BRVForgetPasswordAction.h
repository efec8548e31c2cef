#pragma once

#include "server/actions/BRVAction.h"

class BRVForgetPasswordActionDelegate {
public:
    virtual ~BRVForgetPasswordActionDelegate() = default;
    virtual core::Dictionary onRequestForgetPasswordAction() = 0;
    virtual void onResponseForgetPasswordSuccess() {}
    virtual void onResponseForgetPasswordFail() {}
    virtual void onResponseForgetPasswordNoNetFail() {}
};

// Asks the server to mail a new password. An unknown e-mail address (404) ends in an alert of its
// own; the reply's body is not read.
class BRVForgetPasswordAction final : public BRVAction<BRVForgetPasswordActionDelegate> {
public:
    std::string className() const override { return "BRVForgetPasswordAction"; }

    void requestForgetPassword() { send(); }

private:
    const ActionRow& row() const override;
    bool answeredOwnStatus(const net::HttpRequestPtr& request) override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestForgetPasswordAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseForgetPasswordNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>&, const net::HttpRequestPtr&) override {
        delegate.onResponseForgetPasswordSuccess();
    }
    void fail(Delegate& delegate) override { delegate.onResponseForgetPasswordFail(); }
};
