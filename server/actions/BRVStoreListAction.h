/*
 * Declares the store-list action. Its delegate inherits the shared store-list callbacks virtually,
 * so one object can serve this action and the by-city one.
 */
#pragma once

#include "server/actions/BRVStoreListReplyDelegate.h"
#include "server/actions/StoreListAction.h"

class BRVStoreListActionDelegate : public virtual BRVStoreListReplyDelegate {
public:
    virtual core::Dictionary onRequestStoreListAction() = 0;
};

// The stores near a position, or those of a promotion near it.
class BRVStoreListAction final : public StoreListAction<BRVStoreListActionDelegate> {
public:
    std::string className() const override { return "BRVStoreListAction"; }

    // The flag is set before send() because row() reads it to choose the endpoint.
    void requestStoreListWithPromotion(bool ofPromotion) {
        m_ofPromotion = ofPromotion;
        send();
    }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override { return delegate.onRequestStoreListAction(); }

    bool m_ofPromotion{false};
};
