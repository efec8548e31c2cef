/*
 * Declares the by-city store-list action. It adds only its own parameter callback, a fixed row and
 * a didBuildRequest hook, and shares reply handling with StoreListAction.
 */
#pragma once

#include "server/actions/BRVStoreListReplyDelegate.h"
#include "server/actions/StoreListAction.h"

// Virtual inheritance keeps a single BRVStoreListReplyDelegate base when one class implements both
// store-list delegates.
class BRVStoreListByCityActionDelegate : public virtual BRVStoreListReplyDelegate {
public:
    virtual core::Dictionary onRequestStoreListByCityAction() = 0;
};

// The stores of a city, given a longer time-out than the engine's.
class BRVStoreListByCityAction final : public StoreListAction<BRVStoreListByCityActionDelegate> {
public:
    std::string className() const override { return "BRVStoreListByCityAction"; }

    void requestStoreList() { send(); }

private:
    const ActionRow& row() const override;
    core::Dictionary parameters(Delegate& delegate) override {
        return delegate.onRequestStoreListByCityAction();
    }
    void didBuildRequest(net::HttpRequest& request) override;
};
