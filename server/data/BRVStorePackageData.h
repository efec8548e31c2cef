/*
 * Declares the store-list reply model; mstoreArray is empty when the reply carries no Stores
 * array, and mstatus is empty when Status is missing.
 */
#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVBaseData.h"
#include "server/data/BRVStoreData.h"

#include <memory>
#include <string>
#include <vector>

// A store-list reply.
class BRVStorePackageData : public BRVBaseData {
public:
    std::string mstatus;
    std::vector<std::shared_ptr<BRVStoreData>> mstoreArray;

    static std::shared_ptr<BRVStorePackageData> fromJSON(const core::Value& reply);

    std::string className() const override { return "BRVStorePackageData"; }
};
