#include "shell/composition/AppClasses.h"

#include "looks/LooksClasses.h"
#include "member/MemberClasses.h"
#include "shell/ShellClasses.h"
#include "shell/composition/BRVAppDelegate.h"

void registerAppClasses() {
    registerShellClasses();
    registerLooksClasses();
    registerMemberClasses();
    BRVAppDelegate::registerClass();
}
