/*
 * Declares the favourites-saving action and its delegate. requestSetMyFavorites sends with the
 * delegate's parameters. Success ignores the reply body, and failure and no network each have
 * their own callback.
 */
#pragma once

#include "server/actions/BRVAction.h"

// Only the parameter method is required; the reply callbacks default to doing nothing.
class BRVSetMyFavoritesActionDelegate {
public:
    virtual ~BRVSetMyFavoritesActionDelegate() = default;
    virtual core::Dictionary onRequestSetMyFavoritesAction() = 0;
    virtual void onResponseSetMyFavoritesSuccess() {}
    virtual void onResponseSetMyFavoritesFail() {}
    virtual void onResponseSetMyFavoritesNoNetFail() {}
};

// Adds the looks liked on this phone to the signed-in member's favourites. The status alone decides.
class BRVSetMyFavoritesAction final : public BRVAction<BRVSetMyFavoritesActionDelegate> {
public:
    std::string className() const override { return "BRVSetMyFavoritesAction"; }

    void requestSetMyFavorites() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestSetMyFavoritesAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseSetMyFavoritesNoNetFail(); }
    // Neither json nor the request is read; reaching succeed is enough for the success callback.
    void succeed(Delegate& delegate, const std::optional<core::Value>&, const net::HttpRequestPtr&) override {
        delegate.onResponseSetMyFavoritesSuccess();
    }
    void fail(Delegate& delegate) override { delegate.onResponseSetMyFavoritesFail(); }
};
