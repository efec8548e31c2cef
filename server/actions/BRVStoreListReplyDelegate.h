#pragma once

#include "server/data/BRVStorePackageData.h"

#include <memory>

// The callbacks that both store-list protocols share, so that one delegate serves both actions with
// one set of methods.
class BRVStoreListReplyDelegate {
public:
    virtual ~BRVStoreListReplyDelegate() = default;
    virtual void onResponseStoreListSuccess(std::shared_ptr<BRVStorePackageData> /*package*/) {}
    virtual void onResponseStoreListFail() {}
    virtual void onResponseStoreListNoNetFail() {}
};
