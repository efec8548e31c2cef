/*
 * Declares the road-show list action and its delegate. requestRoadShowListWithCity records the
 * endpoint choice and then sends. The overrides pass the delegate's parameters on and route
 * success, failure and no network to the delegate.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVRoadshowPageData.h"

// Implementers must supply the parameters; the reply callbacks are optional.
class BRVRoadShowListActionDelegate {
public:
    virtual ~BRVRoadShowListActionDelegate() = default;
    virtual core::Dictionary onRequestRoadShowListAction() = 0;
    virtual void onResponseRoadShowListSuccess(std::shared_ptr<BRVRoadshowPageData> /*page*/) {}
    virtual void onResponseRoadShowListFail() {}
    virtual void onResponseRoadShowListNoNetFail() {}
};

// The road shows around the user's position, or those of one city.
class BRVRoadShowListAction final : public BRVAction<BRVRoadShowListActionDelegate> {
public:
    std::string className() const override { return "BRVRoadShowListAction"; }

    // The flag is written before send() because row() reads it to pick the endpoint.
    void requestRoadShowListWithCity(bool withCity) {
        m_withCity = withCity;
        send();
    }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestRoadShowListAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseRoadShowListNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseRoadShowListFail(); }

    // Keeps its value until the next request sets it.
    bool m_withCity{false};
};
