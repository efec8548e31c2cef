#include "shell/composition/AppClasses.h"

#include "looks/LooksClasses.h"
#include "shell/ShellClasses.h"
#include "shell/composition/BRVAppDelegate.h"

void registerAppClasses() {
    registerShellClasses();
    registerLooksClasses();
    BRVAppDelegate::registerClass();
}
