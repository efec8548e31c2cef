#pragma once

#include "server/actions/BRVAction.h"

class BRVUpdatePersonalInfoActionDelegate {
public:
    virtual ~BRVUpdatePersonalInfoActionDelegate() = default;
    virtual core::Dictionary onRequestUpdatePersonalInfoAction() = 0;
    // The updated member is the stored one.
    virtual void onResponseUpdatePersonalInfoSuccess() {}
    virtual void onResponseUpdatePersonalInfoFail() {}
    virtual void onResponseUpdatePersonalInfoNoNetFail() {}
};

// Changes the member's nickname and phone number; the member of the reply is stored. A phone number
// in use (409) ends in an alert of its own, another failed status in no callback at all.
class BRVUpdatePersonalInfoAction final : public BRVAction<BRVUpdatePersonalInfoActionDelegate> {
public:
    std::string className() const override { return "BRVUpdatePersonalInfoAction"; }

    void requestUpdatePersonalInfo() { send(); }

private:
    const ActionRow& row() const override;
    bool answeredOwnStatus(const net::HttpRequestPtr& request) override;
    void reportStatusFailure(const net::HttpRequestPtr&) override {}
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestUpdatePersonalInfoAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseUpdatePersonalInfoNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseUpdatePersonalInfoFail(); }
};
