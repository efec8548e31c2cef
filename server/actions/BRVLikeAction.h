#pragma once

#include "server/actions/BRVAction.h"

class BRVLikeActionDelegate {
public:
    virtual ~BRVLikeActionDelegate() = default;
    virtual core::Dictionary onRequestLikeAction() = 0;
    // "Likes" and "HadFavorited".
    virtual void onResponseLikeSuccess(const core::Dictionary& /*counts*/) {}
    virtual void onResponseLikeFail() {}
    virtual void onResponseLikeNoNetFail() {}
};

// Likes the look of the detail screen. A reply that is not JSON ends with the alert only.
class BRVLikeAction final : public BRVAction<BRVLikeActionDelegate> {
public:
    std::string className() const override { return "BRVLikeAction"; }

    void requestLikeIt() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestLikeAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseLikeNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseLikeFail(); }
};
