/*
 * Declares the promotion-list action and its delegate. requestPromotionListWithStoreType records
 * which endpoint to use and then sends. The private overrides pass the delegate's parameters on
 * and route success, failure and no network to the matching delegate callbacks.
 */
#pragma once

#include "server/actions/BRVAction.h"
#include "server/data/BRVPromotionData.h"

#include <vector>

// Only onRequestPromotionListAction must be implemented; the three reply callbacks default to
// doing nothing.
class BRVPromotionListActionDelegate {
public:
    virtual ~BRVPromotionListActionDelegate() = default;
    virtual core::Dictionary onRequestPromotionListAction() = 0;
    // Takes the vector by value, so an override may keep or move it.
    virtual void
    onResponsePromotionListSuccess(std::vector<std::shared_ptr<BRVPromotionData>> /*promotions*/) {}
    virtual void onResponsePromotionListFail() {}
    virtual void onResponsePromotionListNoNetFail() {}
};

// Every promotion, or those of one store; a reply that is no list gives an empty one.
class BRVPromotionListAction final : public BRVAction<BRVPromotionListActionDelegate> {
public:
    std::string className() const override { return "BRVPromotionListAction"; }

    // row() reads this flag to pick the endpoint, which is why it is written before send().
    void requestPromotionListWithStoreType(bool ofStore) {
        m_ofStore = ofStore;
        send();
    }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestPromotionListAction();
    }
    void noNetwork(Delegate& delegate) override { delegate.onResponsePromotionListNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override;
    void fail(Delegate& delegate) override { delegate.onResponsePromotionListFail(); }

    // Stays false until the first request, and keeps its value between requests.
    bool m_ofStore{false};
};
