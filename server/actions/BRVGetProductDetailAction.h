/*
 * Declares the product detail action and its delegate. Parameters come from the delegate, and a
 * status hook logs the code. The reply ends in the delegate's success, failure or no-network
 * callback.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVProductData.h"

class BRVGetProductDetailActionDelegate {
public:
    virtual ~BRVGetProductDetailActionDelegate() = default;
    virtual core::Dictionary onRequestGetProductDetailAction() = 0;
    // Takes the product by value, so an override gets its own shared reference to it.
    virtual void onResponseGetProductDetailSuccess(std::shared_ptr<BRVProductData> /*product*/) {}
    virtual void onResponseGetProductDetailFail() {}
    virtual void onResponseGetProductDetailNoNetFail() {}
};

// A product by its id, with the member's rate and the average.
class BRVGetProductDetailAction final : public BRVAction<BRVGetProductDetailActionDelegate> {
public:
    std::string className() const override { return "BRVGetProductDetailAction"; }

    void requestGetProductDetail() { send(); }

private:
    const ActionRow& row() const override;
    // Overridden only to log the status code; it never claims the status for itself.
    bool answeredOwnStatus(const net::HttpRequestPtr& request) override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetProductDetailAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetProductDetailNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetProductDetailFail(); }
};
