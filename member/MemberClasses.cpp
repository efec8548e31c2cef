#include "member/MemberClasses.h"

#include "member/BRVForgetPasswordViewController.h"
#include "member/BRVLoginViewController.h"
#include "member/BRVModifyPasswordViewController.h"
#include "member/BRVMyPersonalInfoViewController.h"
#include "member/BRVMyPointsViewController.h"
#include "member/BRVMyQACell.h"
#include "member/BRVMyQAViewController.h"
#include "member/BRVPersonalCenterViewController.h"
#include "member/BRVPromotionShareViewController.h"
#include "member/BRVRegisterViewController.h"
#include "member/BRVReservationShareViewController.h"
#include "member/BRVShareViewController.h"
#include "member/UIImageViewScrollview.h"
#include "platform/core/ClassRegistry.h"

void registerMemberClasses() {
    auto& registry = core::ClassRegistry::shared();
    registry.add<BRVLoginViewController>("BRVLoginViewController", "BRVBaseViewController");
    registry.add<BRVRegisterViewController>("BRVRegisterViewController", "BRVBaseViewController");
    registry.add<BRVForgetPasswordViewController>("BRVForgetPasswordViewController", "BRVBaseViewController");
    registry.add<BRVModifyPasswordViewController>("BRVModifyPasswordViewController", "BRVBaseViewController");
    registry.add<BRVPersonalCenterViewController>("BRVPersonalCenterViewController", "BRVBaseViewController");
    registry.add<BRVMyPersonalInfoViewController>("BRVMyPersonalInfoViewController", "BRVBaseViewController");
    registry.add<BRVMyPointsViewController>("BRVMyPointsViewController", "BRVBaseViewController");
    registry.add<BRVMyQAViewController>("BRVMyQAViewController", "BRVBaseViewController");
    registry.add<BRVMyQACell>("BRVMyQACell", "TableViewCell");
    registry.add<BRVShareViewController>("BRVShareViewController", "BRVBaseViewController");
    registry.add<BRVReservationShareViewController>("BRVReservationShareViewController",
                                                    "BRVBaseViewController");
    registry.add<BRVPromotionShareViewController>("BRVPromotionShareViewController", "BRVBaseViewController");
    UIImageViewScrollview::install();
}
