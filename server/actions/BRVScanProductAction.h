/*
 * Declares the scan action and its delegate. Besides the usual success, failure and no-network
 * callbacks, the delegate has a separate one for a 404. The answeredOwnStatus override is the hook
 * that catches that status before the other outcomes.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVProductData.h"

// Only onRequestScanProductAction must be implemented.
class BRVScanProductActionDelegate {
public:
    virtual ~BRVScanProductActionDelegate() = default;
    virtual core::Dictionary onRequestScanProductAction() = 0;
    virtual void onResponseScanProductSuccess(std::shared_ptr<BRVProductData> /*product*/) {}
    virtual void onResponseScanProductFail() {}
    // Called from answeredOwnStatus, not from fail.
    virtual void onResponseScanProductFailWith404() {}
    virtual void onResponseScanProductNoNetFail() {}
};

// The product of a scanned bar code. A 404 (no such product) has a callback of its own, without alert.
class BRVScanProductAction final : public BRVAction<BRVScanProductActionDelegate> {
public:
    std::string className() const override { return "BRVScanProductAction"; }

    void requestScanProduct() { send(); }

private:
    const ActionRow& row() const override;
    // Returns true when it has handled the status itself.
    bool answeredOwnStatus(const net::HttpRequestPtr& request) override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestScanProductAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseScanProductNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseScanProductFail(); }
};
