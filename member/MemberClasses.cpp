#include "member/MemberClasses.h"

#include "member/BRVForgetPasswordViewController.h"
#include "member/BRVLoginViewController.h"
#include "member/BRVModifyPasswordViewController.h"
#include "member/BRVRegisterViewController.h"
#include "platform/core/ClassRegistry.h"

void registerMemberClasses() {
    auto& registry = core::ClassRegistry::shared();
    registry.add<BRVLoginViewController>("BRVLoginViewController", "BRVBaseViewController");
    registry.add<BRVRegisterViewController>("BRVRegisterViewController", "BRVBaseViewController");
    registry.add<BRVForgetPasswordViewController>("BRVForgetPasswordViewController", "BRVBaseViewController");
    registry.add<BRVModifyPasswordViewController>("BRVModifyPasswordViewController", "BRVBaseViewController");
}
