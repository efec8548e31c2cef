#pragma once

#include "server/actions/BRVAction.h"

class BRVLogoutActionDelegate {
public:
    virtual ~BRVLogoutActionDelegate() = default;
    virtual core::Dictionary onRequestLogoutAction() = 0;
    virtual void onResponseLogoutSuccess() {}
    virtual void onResponseLogoutFail() {}
    virtual void onResponseLogoutNoNetFail() {}
    // The server knows no signed-in member for the token (403, or a refused request with 401).
    virtual void onResponseLogoutNoLoginFail() {}
};

// Signs the member out on the server. The reply's body is not read.
class BRVLogoutAction final : public BRVAction<BRVLogoutActionDelegate> {
public:
    std::string className() const override { return "BRVLogoutAction"; }

    void requestLogout() { send(); }

    // The logout of the start-up token bootstrap: its status test shows no alert.
    bool m_bool_isAppLogout{false};

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestLogoutAction(); }
    void noNetwork(Delegate& delegate) override { delegate.onResponseLogoutNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>&, const net::HttpRequestPtr&) override {
        delegate.onResponseLogoutSuccess();
    }
    void fail(Delegate& delegate) override { delegate.onResponseLogoutFail(); }
    void reportStatusFailure(const net::HttpRequestPtr& request) override;
    void reportRequestFailure(const net::HttpRequestPtr& request) override;
    void reportLogoutFailure(bool noLogin);
};
