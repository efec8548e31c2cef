/*
 * Registers each subsystem's classes by name (shell, looks, events, member), then the application
 * delegate, so each can be made from its name.
 */
#include "app/composition/AppClasses.h"

#include "events/EventsClasses.h"
#include "looks/LooksClasses.h"
#include "member/MemberClasses.h"
#include "shell/ShellClasses.h"
#include "app/composition/BRVAppDelegate.h"

void registerAppClasses() {
    registerShellClasses();
    registerLooksClasses();
    registerEventsClasses();
    registerMemberClasses();
    BRVAppDelegate::registerClass();
}
