#include "shell/composition/AppClasses.h"

#include "events/EventsClasses.h"
#include "looks/LooksClasses.h"
#include "member/MemberClasses.h"
#include "shell/ShellClasses.h"
#include "shell/composition/BRVAppDelegate.h"

// Registers the shell, looks, events and member class groups in that order, then the application
// delegate class.
void registerAppClasses() {
    registerShellClasses();
    registerLooksClasses();
    registerEventsClasses();
    registerMemberClasses();
    BRVAppDelegate::registerClass();
}
