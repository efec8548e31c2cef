/*
 * Declares the keyword-search action on top of BRVLookPageAction. requestSearchWithOption passes
 * the upper-or-lower choice to requestPage. The overrides supply the flag key, the parameters for
 * each list, and the callbacks for a delivered page, a failure and no network.
 */
#pragma once

#include "server/actions/BRVLookPageAction.h"

// Both parameter methods are required, one for each result list.
class BRVSearchActionDelegate {
public:
    virtual ~BRVSearchActionDelegate() = default;
    virtual core::Dictionary onRequestSearchActionUP() = 0;
    virtual core::Dictionary onRequestSearchActionDOWN() = 0;
    virtual void onResponseSearchSuccess(const std::shared_ptr<BRVLookPageData>& /*page*/) {}
    virtual void onResponseSearchFail() {}
    virtual void onResponseSearchNoNetFail() {}
};

// One page of the looks found by a keyword, for the upper (true) or the lower result list.
class BRVSearchAction final : public BRVLookPageAction<BRVSearchActionDelegate> {
public:
    std::string className() const override { return "BRVSearchAction"; }

    void requestSearchWithOption(bool upper) { requestPage(upper); }

private:
    const ActionRow& row() const override;
    // The key is named searchType; this class does not use it itself.
    std::string_view flagKey() const override { return "searchType"; }
    core::Dictionary upperParameters(Delegate& delegate) override {
        return delegate.onRequestSearchActionUP();
    }
    core::Dictionary lowerParameters(Delegate& delegate) override {
        return delegate.onRequestSearchActionDOWN();
    }
    // Success arrives here through deliver with a ready page, not through succeed as in the other
    // actions.
    void deliver(Delegate& delegate, const std::shared_ptr<BRVLookPageData>& page) override {
        delegate.onResponseSearchSuccess(page);
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseSearchNoNetFail(); }
    void fail(Delegate& delegate) override { delegate.onResponseSearchFail(); }
};
