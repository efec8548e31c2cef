/*
 * Declares the rating action and its delegate. requestRate sends with the parameters from
 * onRequestRateAction. Success, failure and no network each reach their own delegate callback.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVRateInfoData.h"

class BRVRateActionDelegate {
public:
    virtual ~BRVRateActionDelegate() = default;
    virtual core::Dictionary onRequestRateAction() = 0;
    // Receives a fresh BRVRateInfoData whose mrateCount holds the parsed reply.
    virtual void onResponseRateSuccess(std::shared_ptr<BRVRateInfoData> /*rateInfo*/) {}
    virtual void onResponseRateFail() {}
    virtual void onResponseRateNoNetFail() {}
};

// The member's rating of a product; the reply text, read as a number, is the new average.
class BRVRateAction final : public BRVAction<BRVRateActionDelegate> {
public:
    std::string className() const override { return "BRVRateAction"; }

    // Takes no arguments; everything that is sent comes from the delegate's parameters.
    void requestRate() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestRateAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseRateNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr& request) override;
    void fail(Delegate& delegate) override { delegate.onResponseRateFail(); }
};
