/*
 * Declares the device-token action and its delegate. requestSubmitDeviceToken sends with the
 * delegate's parameters. Success, failure and no network each have their own callback.
 */
#pragma once

#include "server/actions/BRVAction.h"

// Only onRequestSubmitDeviceTokenAction must be overridden.
class BRVSubmitDeviceTokenActionDelegate {
public:
    virtual ~BRVSubmitDeviceTokenActionDelegate() = default;
    virtual core::Dictionary onRequestSubmitDeviceTokenAction() = 0;
    virtual void onResponseSubmitDeviceTokenSuccess() {}
    virtual void onResponseSubmitDeviceTokenFail() {}
    virtual void onResponseSubmitDeviceTokenNoNetFail() {}
};

// Hands the device's push token to the service. Any answer counts as success; the body is not read.
class BRVSubmitDeviceTokenAction final : public BRVAction<BRVSubmitDeviceTokenActionDelegate> {
public:
    std::string className() const override { return "BRVSubmitDeviceTokenAction"; }

    void requestSubmitDeviceToken() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestSubmitDeviceTokenAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseSubmitDeviceTokenNoNetFail(); }
    // Neither the reply nor the request is read here.
    void succeed(Delegate& delegate, const std::optional<core::Value>&, const net::HttpRequestPtr&) override {
        delegate.onResponseSubmitDeviceTokenSuccess();
    }
    void fail(Delegate& delegate) override { delegate.onResponseSubmitDeviceTokenFail(); }
};
