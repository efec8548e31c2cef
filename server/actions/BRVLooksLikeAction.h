#pragma once

#include "server/actions/BRVAction.h"

class BRVLooksLikeActionDelegate {
public:
    virtual ~BRVLooksLikeActionDelegate() = default;
    virtual core::Dictionary onRequestLooksLikeAction() = 0;
    // "Likes", "HadFavorited" and the "LookTag" the request was made with.
    virtual void onResponseLooksLikeSuccess(const core::Dictionary& /*counts*/) {}
    virtual void onResponseLooksLikeFail() {}
    virtual void onResponseLooksLikeNoNetFail() {}
};

// Likes a look of the home carousel; the tag names the like button and comes back with the counts.
// A reply that is not JSON ends with the alert only.
class BRVLooksLikeAction final : public BRVAction<BRVLooksLikeActionDelegate> {
public:
    std::string className() const override { return "BRVLooksLikeAction"; }

    void requestLooksLikeIt(int tag);

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestLooksLikeAction(); }
    void didBuildRequest(net::HttpRequest& request) override;
    void noNetwork(Delegate& delegate) override { delegate.onResponseLooksLikeNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr& request) override;
    void fail(Delegate& delegate) override { delegate.onResponseLooksLikeFail(); }

    int m_tag{0};
};
