/*
 * Registers eleven member screens through registerScreen, each under its class and the routes that
 * reach it. It also adds the Q&A cell to the class registry directly and installs the share text's
 * scroll-indicator rule. The registry reference is taken only for the cell, which has no route.
 */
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
#include "shell/Routes.h"

void registerMemberClasses() {
    auto& registry = core::ClassRegistry::shared();
    // The login screen is the only one here reached by two routes, login and loginByNoLogin.
    registerScreen<BRVLoginViewController>({&routes::login, &routes::loginByNoLogin});
    registerScreen<BRVRegisterViewController>({&routes::registration});
    registerScreen<BRVForgetPasswordViewController>({&routes::forgetPassword});
    registerScreen<BRVModifyPasswordViewController>({&routes::modifyPassword});
    registerScreen<BRVPersonalCenterViewController>({&routes::personalCenter});
    registerScreen<BRVMyPersonalInfoViewController>({&routes::myPersonalInfo});
    registerScreen<BRVMyPointsViewController>({&routes::myPoints});
    registerScreen<BRVMyQAViewController>({&routes::myQA});
    // The cell is not a screen, so it is added by name with "TableViewCell" as its second argument
    // instead of through registerScreen.
    registry.add<BRVMyQACell>("BRVMyQACell", "TableViewCell");
    registerScreen<BRVShareViewController>({&routes::share});
    registerScreen<BRVReservationShareViewController>({&routes::shareReservation});
    registerScreen<BRVPromotionShareViewController>({&routes::sharePromotion});
    UIImageViewScrollview::install();
}
