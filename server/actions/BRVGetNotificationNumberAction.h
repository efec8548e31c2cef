/*
 * Declares the notification count action and its delegate. The delegate gives the parameters.
 * Success carries no value because the count is stored as a common parameter before the callback
 * runs.
 */
#pragma once

#include "server/actions/BRVAction.h"

class BRVGetNotificationNumberActionDelegate {
public:
    virtual ~BRVGetNotificationNumberActionDelegate() = default;
    // Pure; each request needs the delegate's parameters.
    virtual core::Dictionary onRequestGetNotificationNumberAction() = 0;
    // The count is the common parameter "NotificationNumber".
    virtual void onResponseGetNotificationNumberSuccess() {}
    virtual void onResponseGetNotificationNumberFail() {}
    virtual void onResponseGetNotificationNumberNoNetFail() {}
};

// The count of new answers to the member's questions, kept as the common "NotificationNumber".
class BRVGetNotificationNumberAction final : public BRVAction<BRVGetNotificationNumberActionDelegate> {
public:
    std::string className() const override { return "BRVGetNotificationNumberAction"; }

    void requestGetNotificationNumber() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetNotificationNumberAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetNotificationNumberNoNetFail(); }
    // Takes the request rather than the JSON because the count is read from the raw response text.
    void succeed(Delegate& delegate, const std::optional<core::Value>&,
                 const net::HttpRequestPtr& request) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetNotificationNumberFail(); }
};
