#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVMemberData.h"

class BRVRegisterActionDelegate {
public:
    virtual ~BRVRegisterActionDelegate() = default;
    virtual core::Dictionary onRequestRegisterAction() = 0;
    virtual void onResponseRegisterSuccess(const std::shared_ptr<BRVMemberData>& /*member*/) {}
    virtual void onResponseRegisterFail() {}
    virtual void onResponseRegisterNoNetFail() {}
};

// Registers a new member, who becomes the signed-in member. The server's verdict other than
// "Success" ends in an alert of its own.
class BRVRegisterAction final : public BRVAction<BRVRegisterActionDelegate> {
public:
    std::string className() const override { return "BRVRegisterAction"; }

    void requestRegister() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestRegisterAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseRegisterNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseRegisterFail(); }
};
