#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVLookData.h"

#include <memory>
#include <vector>

class BRVGetGuessLooksActionDelegate {
public:
    virtual ~BRVGetGuessLooksActionDelegate() = default;
    virtual core::Dictionary onRequestGetGuessLooksDataAction() = 0;
    virtual void
    onResponseGetGuessLooksDataSuccess(const std::vector<std::shared_ptr<BRVLookData>>& /*looks*/) {}
    virtual void onResponseGetGuessLooksDataFail() {}
    virtual void onResponseGetGuessLooksDataNoNetFail() {}
};

// The looks like a given one ("guess you like"). A failed request is reported without the common
// failure handling. A reply without looks is an empty list.
class BRVGetGuessLooksAction final : public BRVAction<BRVGetGuessLooksActionDelegate> {
public:
    std::string className() const override { return "BRVGetGuessLooksAction"; }

    void requestGetGuessLooksByIDs() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestGetGuessLooksDataAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponseGetGuessLooksDataNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponseGetGuessLooksDataFail(); }
};
