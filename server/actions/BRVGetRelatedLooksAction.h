/*
 * Declares the related-looks action and its delegate. The delegate gives the parameters and
 * receives, by value, a nonempty list of looks, a failure or a no-network call.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVLookData.h"

#include <vector>

class BRVGetRelatedLooksActionDelegate {
public:
    virtual ~BRVGetRelatedLooksActionDelegate() = default;
    // Pure; every delegate must give the parameters for the request.
    virtual core::Dictionary onRequestGetRelatedLooksAction() = 0;
    // Takes the vector by value; the action moves its list in, and that list is never empty.
    virtual void onResponseGetRelatedLooksSuccess(std::vector<std::shared_ptr<BRVLookData>> /*looks*/) {}
    virtual void onResponseGetRelatedLooksFail() {}
    virtual void onResponseGetRelatedLooksNoNetFail() {}
};

// The looks that use a product; no look at all is a failure.
class BRVGetRelatedLooksAction final : public BRVAction<BRVGetRelatedLooksActionDelegate> {
public:
    std::string className() const override { return "BRVGetRelatedLooksAction"; }

    void requestGetRelatedLooks() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetRelatedLooksAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetRelatedLooksNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetRelatedLooksFail(); }
};
