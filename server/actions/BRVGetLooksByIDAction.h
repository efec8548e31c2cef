#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVLookData.h"

#include <memory>
#include <vector>

class BRVGetLooksByIDActionDelegate {
public:
    virtual ~BRVGetLooksByIDActionDelegate() = default;
    // Not asked: the action writes its own query.
    virtual core::Dictionary onRequestGetLooksByIDAction() = 0;
    virtual void onResponseGetLooksByIDSuccess(const std::vector<std::shared_ptr<BRVLookData>>& /*looks*/) {}
    virtual void onResponseGetLooksByIDFail() {}
    virtual void onResponseGetLooksByIDNoNetFail() {}
};

// The looks liked on this phone, fresh from the server: one GET whose query holds the token and
// "looksID" once per liked look, newest first. A reply without looks is an empty list.
class BRVGetLooksByIDAction final : public BRVAction<BRVGetLooksByIDActionDelegate> {
public:
    std::string className() const override { return "BRVGetLooksByIDAction"; }

    void requestGetLooksByIDs() { send(); }

private:
    const ActionRow& row() const override;
    std::string requestURL() override;
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetLooksByIDNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetLooksByIDFail(); }
};
