#pragma once

#include "server/actions/BRVAction.h"

// Every operation is optional: the action asks for parameters and reports only being offline.
class BRVRemoveMyFavoriteActionDelegate {
public:
    virtual ~BRVRemoveMyFavoriteActionDelegate() = default;
    virtual core::Dictionary onRequestRemoveMyFavoriteAction() { return {}; }
    virtual void onResponseRemoveMyFavoriteNoNetFail() {}
};

// Removes a look from the signed-in member's favourites. Its reply is not reported.
class BRVRemoveMyFavoriteAction final : public BRVAction<BRVRemoveMyFavoriteActionDelegate> {
public:
    std::string className() const override { return "BRVRemoveMyFavoriteAction"; }

    void requestRemoveMyFavorite() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestRemoveMyFavoriteAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseRemoveMyFavoriteNoNetFail(); }
    void succeed(Delegate&, const std::optional<core::Value>&, const net::HttpRequestPtr&) override {}
    void fail(Delegate&) override {}
};
