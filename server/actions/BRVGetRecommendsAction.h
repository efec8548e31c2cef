/*
 * Declares the recommendations action and its delegate. The delegate gives the parameters and
 * receives a nonempty list of looks, a failure or a no-network call. Request failures go through
 * the class's own hook.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVLookData.h"

#include <memory>
#include <vector>

class BRVGetRecommendsActionDelegate {
public:
    virtual ~BRVGetRecommendsActionDelegate() = default;
    virtual core::Dictionary onRequestGetRecommendsDataAction() = 0;
    // The list given here is never empty, because an empty reply goes to the fail callback.
    virtual void
    onResponseGetRecommendsDataSuccess(const std::vector<std::shared_ptr<BRVLookData>>& /*looks*/) {}
    virtual void onResponseGetRecommendsDataFail() {}
    virtual void onResponseGetRecommendsDataNoNetFail() {}
};

// The recommended looks of the home screen; a reply without looks is a failure.
class BRVGetRecommendsAction final : public BRVAction<BRVGetRecommendsActionDelegate> {
public:
    std::string className() const override { return "BRVGetRecommendsAction"; }

    void requestGetRecommendsData() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetRecommendsDataAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetRecommendsDataNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetRecommendsDataFail(); }
    // Replaces the common request failure handling so that the status code is logged first.
    void reportRequestFailure(const net::HttpRequestPtr& request) override;
};
