/*
 * Declares the category filter and its delegate on the look-page base.
 * requestFilterByCategoryWithOption forwards the caller's flag to requestPage. The two parameter
 * hooks ask the delegate for the dictionary of the upper or the lower list, and deliver hands a
 * finished page to the success callback.
 */
#pragma once

#include "server/actions/BRVLookPageAction.h"

class BRVFilterByCategoryActionDelegate {
public:
    virtual ~BRVFilterByCategoryActionDelegate() = default;
    // Feeds upperParameters; its Down partner feeds lowerParameters.
    virtual core::Dictionary onRequestFilterByCategoryActionUp() = 0;
    virtual core::Dictionary onRequestFilterByCategoryActionDown() = 0;
    virtual void onResponseFilterByCategorySuccess(const std::shared_ptr<BRVLookPageData>& /*page*/) {}
    virtual void onResponseFilterByCategoryFail() {}
    virtual void onResponseFilterByCategoryNoNetFail() {}
};

// One page of the looks of a category, for the upper (true) or the lower result list.
class BRVFilterByCategoryAction final : public BRVLookPageAction<BRVFilterByCategoryActionDelegate> {
public:
    std::string className() const override { return "BRVFilterByCategoryAction"; }

    void requestFilterByCategoryWithOption(bool upper) { requestPage(upper); }

private:
    const ActionRow& row() const override;
    std::string_view flagKey() const override { return "categoryType"; }
    core::Dictionary upperParameters(Delegate& delegate) override {
        return delegate.onRequestFilterByCategoryActionUp();
    }
    core::Dictionary lowerParameters(Delegate& delegate) override {
        return delegate.onRequestFilterByCategoryActionDown();
    }
    void deliver(Delegate& delegate, const std::shared_ptr<BRVLookPageData>& page) override {
        delegate.onResponseFilterByCategorySuccess(page);
    }
    // The no-network and fail outcomes each reach their own delegate callback, both empty by
    // default.
    void noNetwork(Delegate& delegate) override { delegate.onResponseFilterByCategoryNoNetFail(); }
    void fail(Delegate& delegate) override { delegate.onResponseFilterByCategoryFail(); }
};
