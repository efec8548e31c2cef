#include "shell/composition/AppClasses.h"

#include "events/EventsClasses.h"
#include "looks/LooksClasses.h"
#include "shell/ShellClasses.h"
#include "shell/composition/BRVAppDelegate.h"

void registerAppClasses() {
    registerShellClasses();
    registerLooksClasses();
    registerEventsClasses();
    BRVAppDelegate::registerClass();
}
