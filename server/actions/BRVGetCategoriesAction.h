/*
 * Declares the categories request and its delegate. requestGetCategoriesData runs the base send
 * with the delegate's dictionary. succeed, defined apart, turns the reply into category models.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVCategoryData.h"

#include <memory>
#include <vector>

class BRVGetCategoriesActionDelegate {
public:
    virtual ~BRVGetCategoriesActionDelegate() = default;
    virtual core::Dictionary onRequestGetCategoriesDataAction() = 0;
    // succeed calls this only with a non-empty list and sends an empty one to the fail callback.
    virtual void
    onResponseGetCategoriesDataSuccess(const std::vector<std::shared_ptr<BRVCategoryData>>& /*categories*/) {}
    virtual void onResponseGetCategoriesDataFail() {}
    // Empty by default, so a delegate that ignores the no-network case hears nothing.
    virtual void onResponseGetCategoriesDataNoNetFail() {}
};

// The look categories of the search screen; a reply without categories is a failure.
class BRVGetCategoriesAction final : public BRVAction<BRVGetCategoriesActionDelegate> {
public:
    std::string className() const override { return "BRVGetCategoriesAction"; }

    void requestGetCategoriesData() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetCategoriesDataAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetCategoriesDataNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetCategoriesDataFail(); }
};
