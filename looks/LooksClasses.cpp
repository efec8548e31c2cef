#include "looks/LooksClasses.h"

#include "looks/BRVNewCosmeticCell.h"
#include "looks/BRVNewCosmeticPageControl.h"
#include "platform/core/ClassRegistry.h"

void registerLooksClasses() {
    auto& registry = core::ClassRegistry::shared();
    registry.add<GrayPageControl>("GrayPageControl", "PageControl");
    registry.add<BRVNewCosmeticPageControl>("BRVNewCosmeticPageControl", "GrayPageControl");
    registry.add<BRVNewCosmeticCell>("BRVNewCosmeticCell", "TableViewCell");
}
