#pragma once

#include "server/actions/BRVAction.h"

class BRVResetPasswordActionDelegate {
public:
    virtual ~BRVResetPasswordActionDelegate() = default;
    virtual core::Dictionary onRequestResetPasswordAction() = 0;
    virtual void onResponseResetPasswordSuccess() {}
    virtual void onResponseResetPasswordFail() {}
    virtual void onResponseResetPasswordNoNetFail() {}
};

// Changes the member's password; the server answers with a new token, which replaces the held one.
// The server's verdict other than "Success" ends in an alert of its own.
class BRVResetPasswordAction final : public BRVAction<BRVResetPasswordActionDelegate> {
public:
    std::string className() const override { return "BRVResetPasswordAction"; }

    void requestResetPassword() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestResetPasswordAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseResetPasswordNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseResetPasswordFail(); }
};
