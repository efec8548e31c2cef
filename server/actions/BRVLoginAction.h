#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVMemberData.h"

class BRVLoginActionDelegate {
public:
    virtual ~BRVLoginActionDelegate() = default;
    virtual core::Dictionary onRequestLoginAction() = 0;
    virtual void onResponseLoginSuccess(const std::shared_ptr<BRVMemberData>& /*member*/) {}
    virtual void onResponseLoginFail() {}
    virtual void onResponseLoginNoNetFail() {}
};

// Signs in with user name and password; the member of the reply becomes the signed-in member.
// An unknown user or a wrong password (404) ends in an alert of its own.
class BRVLoginAction final : public BRVAction<BRVLoginActionDelegate> {
public:
    std::string className() const override { return "BRVLoginAction"; }

    void requestLogin() { send(); }

private:
    const ActionRow& row() const override;
    bool answeredOwnStatus(const net::HttpRequestPtr& request) override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestLoginAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseLoginNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseLoginFail(); }
};
