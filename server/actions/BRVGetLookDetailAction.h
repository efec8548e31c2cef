/*
 * Declares the look detail action and the delegate it reports to. The delegate supplies the
 * request parameters. The action turns a JSON reply into one look for the success callback, or
 * calls the failure or no-network callback.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVLookData.h"

#include <memory>

class BRVGetLookDetailActionDelegate {
public:
    virtual ~BRVGetLookDetailActionDelegate() = default;
    // Pure, so every delegate must supply the parameters that each request is sent with.
    virtual core::Dictionary onRequestGetLookDetailDataAction() = 0;
    virtual void onResponseGetLookDetailDataSuccess(const std::shared_ptr<BRVLookData>& /*look*/) {}
    virtual void onResponseGetLookDetailDataFail() {}
    virtual void onResponseGetLookDetailDataNoNetFail() {}
};

// One look with its steps and their products.
class BRVGetLookDetailAction final : public BRVAction<BRVGetLookDetailActionDelegate> {
public:
    std::string className() const override { return "BRVGetLookDetailAction"; }

    void requestGetLookDetail() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetLookDetailDataAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetLookDetailDataNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override {
        // Reads *json directly and relies on the row's alerting JSON test to stand in front of
        // this path.
        delegate.onResponseGetLookDetailDataSuccess(BRVLookData::fromDetailJSON(*json));
    }
    void fail(Delegate& delegate) override { delegate.onResponseGetLookDetailDataFail(); }
};
