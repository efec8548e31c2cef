/*
 * Declares the comments request and its delegate. requestGetComments runs the base send with the
 * delegate's dictionary. succeed, defined apart, hands the built page to
 * onResponseGetCommentsSuccess.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVCommentPageData.h"

class BRVGetCommentsActionDelegate {
public:
    virtual ~BRVGetCommentsActionDelegate() = default;
    // The dictionary returned here becomes the action's parameters unchanged.
    virtual core::Dictionary onRequestGetCommentsAction() = 0;
    // Receives a shared page, so the delegate can hold it after the action is gone.
    virtual void onResponseGetCommentsSuccess(std::shared_ptr<BRVCommentPageData> /*page*/) {}
    virtual void onResponseGetCommentsFail() {}
    virtual void onResponseGetCommentsNoNetFail() {}
};

// One page of a product's comments.
class BRVGetCommentsAction final : public BRVAction<BRVGetCommentsActionDelegate> {
public:
    std::string className() const override { return "BRVGetCommentsAction"; }

    void requestGetComments() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestGetCommentsAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetCommentsNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetCommentsFail(); }
};
