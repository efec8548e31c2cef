#pragma once

#include "server/actions/BRVAction.h"

class BRVSNSLoginActionDelegate {
public:
    virtual ~BRVSNSLoginActionDelegate() = default;
    virtual core::Dictionary onRequestSNSLoginAction() = 0;
    virtual void onResponseSNSLoginSuccess(const core::Dictionary& /*reply*/) {}
    virtual void onResponseSNSLoginFail() {}
    // For a login without a network; this action reports that as onResponseSNSLoginFail.
    virtual void onResponseSNSLoginNoNetFail() {}
};

// Signs in with a social-network profile; the member of the reply becomes the signed-in member.
class BRVSNSLoginAction final : public BRVAction<BRVSNSLoginActionDelegate> {
public:
    std::string className() const override { return "BRVSNSLoginAction"; }

    void requestSNSLogin() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestSNSLoginAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseSNSLoginFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseSNSLoginFail(); }
};
