/*
 * Builds a store-list reply: the status as delivered and one BRVStoreData per Stores element, in
 * order.
 */
#include "server/data/BRVStorePackageData.h"

#include "server/data/ModelConversion.h"

std::shared_ptr<BRVStorePackageData> BRVStorePackageData::fromJSON(const core::Value& reply) {
    auto package = std::make_shared<BRVStorePackageData>();
    package->mstatus = conversion::unchanged(reply["Status"]);
    package->mstoreArray = conversion::models<BRVStoreData>(reply["Stores"]);
    return package;
}
