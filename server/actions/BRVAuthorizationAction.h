/*
 * Declares the token action and its delegate. requestAuthorizationData calls the base send, and
 * the delegate supplies the request's parameters. The delegate hears the outcome through one of
 * three callbacks, and succeed is defined apart. The action opts out of token renewal in the
 * status test.
 */
#pragma once

#include "server/actions/BRVAction.h"

class BRVAuthorizationActionDelegate {
public:
    virtual ~BRVAuthorizationActionDelegate() = default;
    virtual core::Dictionary onRequestAuthorizationDataAction() = 0;
    virtual void onResponseAuthorizationDataSuccess() {}
    virtual void onResponseAuthorizationDataFail() {}
    virtual void onResponseAuthorizationDataNoNetFail() {}
};

// The token request: a synchronous GET whose reply, a JSON text, becomes the common "token".
// One action serves one request.
class BRVAuthorizationAction final : public BRVAction<BRVAuthorizationActionDelegate> {
public:
    std::string className() const override { return "BRVAuthorizationAction"; }

    void requestAuthorizationData() { send(); }

private:
    const ActionRow& row() const override;
    // Returning false means a 400 with an empty common token fails the status test without calling
    // renewToken.
    bool renewsTokenOnStatus() const override { return false; }
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestAuthorizationDataAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseAuthorizationDataNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseAuthorizationDataFail(); }
};
