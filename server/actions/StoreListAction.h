#pragma once

#include "server/actions/BRVAction.h"
#include "server/actions/ReplyOrNothing.h"
#include "server/data/BRVStorePackageData.h"

// What both store-list actions do with a reply: one store package, its "Status" left to the caller.
template <typename DelegateType>
class StoreListAction : public BRVAction<DelegateType> {
public:
    using typename BRVAction<DelegateType>::Delegate;

protected:
    void noNetwork(Delegate& delegate) override { delegate.onResponseStoreListNoNetFail(); }
    void succeed(Delegate& delegate, const std::optional<core::Value>& json,
                 const net::HttpRequestPtr&) override {
        delegate.onResponseStoreListSuccess(BRVStorePackageData::fromJSON(replyOrNothing(json)));
    }
    void fail(Delegate& delegate) override { delegate.onResponseStoreListFail(); }
};
