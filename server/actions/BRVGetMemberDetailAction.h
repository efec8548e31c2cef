/*
 * Declares the member detail action and its delegate. The delegate gives the request parameters.
 * The action reports a member, a failure or a missing network back through the delegate's
 * callbacks.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVMemberData.h"

class BRVGetMemberDetailActionDelegate {
public:
    virtual ~BRVGetMemberDetailActionDelegate() = default;
    // Pure, so every delegate must give the parameters for the request.
    virtual core::Dictionary onRequestGetMemberDetailAction() = 0;
    // Gets the member that MemberReplies::saveMember returned; a null member goes to the fail
    // callback instead.
    virtual void onResponseGetMemberDetailSuccess(const std::shared_ptr<BRVMemberData>& /*member*/) {}
    virtual void onResponseGetMemberDetailFail() {}
    virtual void onResponseGetMemberDetailNoNetFail() {}
};

// Fetches the signed-in member's record afresh and stores it.
class BRVGetMemberDetailAction final : public BRVAction<BRVGetMemberDetailActionDelegate> {
public:
    std::string className() const override { return "BRVGetMemberDetailAction"; }

    void requestGetMemberDetail() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetMemberDetailAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetMemberDetailNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetMemberDetailFail(); }
};
