/*
 * Fills the shared core::ClassRegistry and the screen table for the road-show, reservation,
 * promotion and shop-search screens. Cells and views named by layouts go into the registry under a
 * name and the kind they are registered as. Each screen is bound to its route with registerScreen.
 * The road-show time slots are also listed in LoginGates by the screen's name; of the screens
 * here, only that one is.
 */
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
#include "server/status/LoginGates.h"
#include "shell/Routes.h"

void registerEventsClasses() {
    auto& registry = core::ClassRegistry::shared();
    // Each registry name is the class's own name, the text a layout uses to name the view. The
    // second argument is the kind it is registered as: a table cell or a plain view.
    registry.add<BRVRoadShowListCell>("BRVRoadShowListCell", "TableViewCell");
    registry.add<BRVRoadShowTimeSelectButton>("BRVRoadShowTimeSelectButton", "View");
    registerScreen<BRVRoadShowListViewController>({&routes::roadShowList});
    registerScreen<BRVCityRoadShowListViewController>({&routes::cityRoadShowList});
    registerScreen<BRVRoadShowHelpViewController>({&routes::roadShowHelp});
    registerScreen<BRVCityListViewController>({&routes::cityList});
    registerScreen<BRVRoadShowTimeSelectViewController>({&routes::roadShowTimeSelect});
    // The gate is keyed by the screen's name, the same one it was just registered under with its
    // route.
    LoginGates::add(BRVRoadShowTimeSelectViewController::name);
    registerScreen<BRVReservationViewController>({&routes::reservation});
    registry.add<BRVMyReservationView>("BRVMyReservationView", "View");
    registerScreen<BRVMyReservationViewController>({&routes::myReservation});
    registry.add<BRVPromotionListCell>("BRVPromotionListCell", "TableViewCell");
    registerScreen<BRVPromotionListViewController>({&routes::promotionList});
    registry.add<BRVShopSearchListCell>("BRVShopSearchListCell", "TableViewCell");
    registerScreen<BRVShopSearchViewController>({&routes::shopSearch});
    registerScreen<BRVStoreDetailViewController>({&routes::storeDetail});
}
