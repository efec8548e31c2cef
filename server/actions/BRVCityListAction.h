/*
 * Declares the city list and its delegate. requestCityList runs the base send with the delegate's
 * parameters. succeed, defined apart, builds the list that the success callback receives.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVCityData.h"

#include <vector>

class BRVCityListActionDelegate {
public:
    virtual ~BRVCityListActionDelegate() = default;
    virtual core::Dictionary onRequestCityListAction() = 0;
    // Takes the vector by value; succeed moves its local list in, so the delegate can keep it
    // without a copy.
    virtual void onResponseCityListSuccess(std::vector<std::shared_ptr<BRVCityData>> /*cities*/) {}
    virtual void onResponseCityListFail() {}
    virtual void onResponseCityListNoNetFail() {}
};

// The cities with road shows or stores; a reply that is no list gives no city.
class BRVCityListAction final : public BRVAction<BRVCityListActionDelegate> {
public:
    std::string className() const override { return "BRVCityListAction"; }

    void requestCityList() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestCityListAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseCityListNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseCityListFail(); }
};
