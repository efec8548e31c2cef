/*
 * Declares the related-products action and its delegate. The delegate gives the parameters and
 * receives, by value, a nonempty list of products, a failure or a no-network call.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVProductData.h"

#include <vector>

class BRVGetRelatedProductsActionDelegate {
public:
    virtual ~BRVGetRelatedProductsActionDelegate() = default;
    // Pure; each request asks the delegate for its parameters.
    virtual core::Dictionary onRequestGetRelatedProductsAction() = 0;
    // The vector comes by value and is moved in by the action; it is never empty.
    virtual void
    onResponseGetRelatedProductsSuccess(std::vector<std::shared_ptr<BRVProductData>> /*products*/) {}
    virtual void onResponseGetRelatedProductsFail() {}
    virtual void onResponseGetRelatedProductsNoNetFail() {}
};

// The products related to a product; no product at all is a failure.
class BRVGetRelatedProductsAction final : public BRVAction<BRVGetRelatedProductsActionDelegate> {
public:
    std::string className() const override { return "BRVGetRelatedProductsAction"; }

    void requestGetRelatedProducts() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetRelatedProductsAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetRelatedProductsNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetRelatedProductsFail(); }
};
