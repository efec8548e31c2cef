/*
 * Declares the favourites request and its delegate. requestGetFavorites runs the base send with
 * the delegate's dictionary. succeed, defined apart, hands the look list to the success callback,
 * even when it is empty.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVLookData.h"

#include <memory>
#include <vector>

class BRVGetFavoritesActionDelegate {
public:
    virtual ~BRVGetFavoritesActionDelegate() = default;
    virtual core::Dictionary onRequestGetFavoritesDataAction() = 0;
    // Unlike the categories request, an empty list arrives here rather than at the fail callback.
    virtual void
    onResponseGetFavoritesDataSuccess(const std::vector<std::shared_ptr<BRVLookData>>& /*looks*/) {}
    virtual void onResponseGetFavoritesDataFail() {}
    // All three outcome callbacks are empty by default, so a delegate overrides only those it
    // needs.
    virtual void onResponseGetFavoritesDataNoNetFail() {}
};

// The signed-in member's favourite looks; a reply without looks is an empty list.
class BRVGetFavoritesAction final : public BRVAction<BRVGetFavoritesActionDelegate> {
public:
    std::string className() const override { return "BRVGetFavoritesAction"; }

    void requestGetFavorites() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetFavoritesDataAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetFavoritesDataNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetFavoritesDataFail(); }
};
