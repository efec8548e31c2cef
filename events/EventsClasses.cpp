#include "events/EventsClasses.h"

#include "events/BRVCityListViewController.h"
#include "events/BRVCityRoadShowListViewController.h"
#include "events/BRVMyReservationView.h"
#include "events/BRVMyReservationViewController.h"
#include "events/BRVPromotionListCell.h"
#include "events/BRVPromotionListViewController.h"
#include "events/BRVReservationViewController.h"
#include "events/BRVRoadShowHelpViewController.h"
#include "events/BRVRoadShowListCell.h"
#include "events/BRVRoadShowListViewController.h"
#include "events/BRVRoadShowTimeSelectButton.h"
#include "events/BRVRoadShowTimeSelectViewController.h"
#include "events/BRVShopSearchListCell.h"
#include "events/BRVShopSearchViewController.h"
#include "events/BRVStoreDetailViewController.h"
#include "platform/core/ClassRegistry.h"

void registerEventsClasses() {
    auto& registry = core::ClassRegistry::shared();
    registry.add<BRVRoadShowListCell>("BRVRoadShowListCell", "TableViewCell");
    registry.add<BRVRoadShowTimeSelectButton>("BRVRoadShowTimeSelectButton", "View");
    registry.add<BRVRoadShowListViewController>("BRVRoadShowListViewController", "BRVBaseViewController");
    registry.add<BRVCityRoadShowListViewController>("BRVCityRoadShowListViewController",
                                                    "BRVBaseViewController");
    registry.add<BRVRoadShowHelpViewController>("BRVRoadShowHelpViewController", "BRVBaseViewController");
    registry.add<BRVCityListViewController>("BRVCityListViewController", "BRVBaseViewController");
    registry.add<BRVRoadShowTimeSelectViewController>("BRVRoadShowTimeSelectViewController",
                                                      "BRVBaseViewController");
    registry.add<BRVReservationViewController>("BRVReservationViewController", "BRVBaseViewController");
    registry.add<BRVMyReservationView>("BRVMyReservationView", "View");
    registry.add<BRVMyReservationViewController>("BRVMyReservationViewController", "BRVBaseViewController");
    registry.add<BRVPromotionListCell>("BRVPromotionListCell", "TableViewCell");
    registry.add<BRVPromotionListViewController>("BRVPromotionListViewController", "BRVBaseViewController");
    registry.add<BRVShopSearchListCell>("BRVShopSearchListCell", "TableViewCell");
    registry.add<BRVShopSearchViewController>("BRVShopSearchViewController", "BRVBaseViewController");
    registry.add<BRVStoreDetailViewController>("BRVStoreDetailViewController", "BRVBaseViewController");
}
