#pragma once

#include "server/actions/BRVAction.h"

class BRVCheckUpdateActionDelegate {
public:
    virtual ~BRVCheckUpdateActionDelegate() = default;
    virtual core::Dictionary onRequestCheckUpdateAction() = 0;
    virtual void onResponseCheckUpdateSuccess(const core::Value& /*reply*/) {}
    virtual void onResponseCheckUpdateFail() {}
    virtual void onResponseCheckUpdateNoNetFail() {}
};

// Asks whether a newer version of the app is out; the reply is handed on unchanged. Never alerts.
class BRVCheckUpdateAction final : public BRVAction<BRVCheckUpdateActionDelegate> {
public:
    std::string className() const override { return "BRVCheckUpdateAction"; }

    void requestCheckUpdate() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestCheckUpdateAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseCheckUpdateNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override {
        // The JSON test passed: the reply is JSON.
        delegate.onResponseCheckUpdateSuccess(*json);
    }
    void fail(Delegate& delegate) override { delegate.onResponseCheckUpdateFail(); }
};
