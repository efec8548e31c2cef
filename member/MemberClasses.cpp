#include "member/MemberClasses.h"

#include "member/BRVPromotionShareViewController.h"
#include "member/BRVReservationShareViewController.h"
#include "member/BRVShareViewController.h"
#include "member/UIImageViewScrollview.h"
#include "platform/core/ClassRegistry.h"

void registerMemberClasses() {
    auto& registry = core::ClassRegistry::shared();
    registry.add<BRVShareViewController>("BRVShareViewController", "BRVBaseViewController");
    registry.add<BRVReservationShareViewController>("BRVReservationShareViewController",
                                                    "BRVBaseViewController");
    registry.add<BRVPromotionShareViewController>("BRVPromotionShareViewController", "BRVBaseViewController");
    UIImageViewScrollview::install();
}
