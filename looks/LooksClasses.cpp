#include "looks/LooksClasses.h"

#include "looks/BRVCommentCell.h"
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVLikeViewController.h"
#include "looks/BRVLookCategoryCell.h"
#include "looks/BRVNewCosmeticCell.h"
#include "looks/BRVNewCosmeticListCell.h"
#include "looks/BRVNewCosmeticPageControl.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/BRVProductInfoViewController.h"
#include "looks/BRVProductScanViewController.h"
#include "looks/BRVReleatedLookCell.h"
#include "looks/BRVReleatedProductCell.h"
#include "platform/core/ClassRegistry.h"

void registerLooksClasses() {
    auto& registry = core::ClassRegistry::shared();
    registry.add<GrayPageControl>("GrayPageControl", "PageControl");
    registry.add<BRVNewCosmeticPageControl>("BRVNewCosmeticPageControl", "GrayPageControl");
    registry.add<BRVLookCategoryCell>("BRVLookCategoryCell", "TableViewCell");
    registry.add<BRVNewCosmeticListCell>("BRVNewCosmeticListCell", "TableViewCell");
    registry.add<BRVCommentCell>("BRVCommentCell", "TableViewCell");
    registry.add<BRVNewCosmeticCell>("BRVNewCosmeticCell", "TableViewCell");
    registry.add<BRVNewCosmeticViewController>("BRVNewCosmeticViewController", "BRVBaseViewController");
    registry.add<BRVCosmeticDetailViewController>("BRVCosmeticDetailViewController", "BRVBaseViewController");
    registry.add<BRVNewSearchViewController>("BRVNewSearchViewController", "BRVBaseViewController");
    registry.add<BRVNewSearchResultViewController>("BRVNewSearchResultViewController",
                                                   "BRVBaseViewController");
    registry.add<BRVReleatedProductCell>("BRVReleatedProductCell", "TableViewCell");
    registry.add<BRVReleatedLookCell>("BRVReleatedLookCell", "TableViewCell");
    registry.add<BRVLikeViewController>("BRVLikeViewController", "BRVBaseViewController");
    registry.add<BRVProductInfoViewController>("BRVProductInfoViewController", "BRVBaseViewController");
    registry.add<BRVProductScanViewController>("BRVProductScanViewController", "BRVBaseViewController");
}
