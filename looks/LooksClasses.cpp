/*
 * Registers the looks module's view classes with the class registry under their names and base
 * class names, so layouts that name them can build them. It also registers the module's screens
 * against their routes, and the product info screen goes on the login gates list by its name.
 */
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
#include "server/status/LoginGates.h"
#include "shell/Routes.h"

void registerLooksClasses() {
    auto& registry = core::ClassRegistry::shared();
    // Each add pairs a class with the name layouts use and the name of its base class. The two
    // page controls chain down to PageControl.
    registry.add<GrayPageControl>("GrayPageControl", "PageControl");
    registry.add<BRVNewCosmeticPageControl>("BRVNewCosmeticPageControl", "GrayPageControl");
    registry.add<BRVLookCategoryCell>("BRVLookCategoryCell", "TableViewCell");
    registry.add<BRVNewCosmeticListCell>("BRVNewCosmeticListCell", "TableViewCell");
    registry.add<BRVCommentCell>("BRVCommentCell", "TableViewCell");
    registry.add<BRVNewCosmeticCell>("BRVNewCosmeticCell", "TableViewCell");
    registerScreen<BRVNewCosmeticViewController>({&routes::newCosmetic});
    registerScreen<BRVCosmeticDetailViewController>({&routes::cosmeticDetail});
    registerScreen<BRVNewSearchViewController>({&routes::newSearch});
    registerScreen<BRVNewSearchResultViewController>({&routes::searchResult});
    registry.add<BRVReleatedProductCell>("BRVReleatedProductCell", "TableViewCell");
    registry.add<BRVReleatedLookCell>("BRVReleatedLookCell", "TableViewCell");
    registerScreen<BRVLikeViewController>({&routes::like});
    registerScreen<BRVProductInfoViewController>({&routes::productInfo});
    // The gate is added by the screen's name constant, not by its route.
    LoginGates::add(BRVProductInfoViewController::name);
    registerScreen<BRVProductScanViewController>({&routes::productScan});
}
