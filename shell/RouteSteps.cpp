/*
 * open makes a screen through the class registry, sets each entry value on it in order, then shows
 * it as the row's ShownBy says. push, swapCentre and pushOrSwap are the three ways of showing, and
 * pushOrSwap chooses between the other two by scanning the caller's stack.
 */
#include "shell/RouteSteps.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/ui/Layout.h"
#include "server/status/LoginGates.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVNavigationController.h"

#include <algorithm>

namespace {

std::vector<std::string_view> classesOf(const std::vector<const Route*>& routes) {
    std::vector<std::string_view> classes;
    for (const auto* route : routes)
        classes.push_back(route->screenClass);
    return classes;
}

} // namespace

void RouteSteps::open(const Caller& caller, const Route& route, const EntryValues& entries) {
    auto screen = make(route.screenClass, route.layout);
    // A row whose class was never registered, or a class that is not a BRVBaseViewController,
    // yields null, which is logged rather than thrown.
    if (!screen) {
        core::Log::line("No screen is registered as \"" + std::string(route.screenClass) + "\"");
        return;
    }
    // Entries go in before the screen is shown, so a rejected one throws out of open and leaves
    // the screen unshown.
    for (const auto& [name, value] : entries)
        screen->entryProperties().set(*screen, name, value);
    switch (route.shownBy) {
    case ShownBy::Push:
        return push(caller, std::move(screen));
    case ShownBy::Swap:
        return swapCentre(std::move(screen));
    case ShownBy::PushOrSwap:
        return pushOrSwap(caller, std::move(screen), classesOf(route.watched));
    case ShownBy::PushOrSwapOverLoginGate:
        return pushOrSwap(caller, std::move(screen), LoginGates::classes());
    }
}

std::shared_ptr<BRVBaseViewController> RouteSteps::make(std::string_view screenClass, ScreenLayout layout) {
    auto screen =
        std::dynamic_pointer_cast<BRVBaseViewController>(core::ClassRegistry::shared().create(screenClass));
    if (screen && layout == ScreenLayout::Tall)
        screen->useLayout(ui::Layout::tallVariant(screen->className()));
    return screen;
}

void RouteSteps::push(const Caller& caller, std::shared_ptr<BRVBaseViewController> screen) {
    // With no caller, or a caller outside any stack, the screen is simply dropped.
    auto stack = caller ? caller->navigationController() : nullptr;
    if (stack)
        stack->pushViewController(std::move(screen), true);
}

void RouteSteps::swapCentre(std::shared_ptr<BRVBaseViewController> screen) {
    ShellLinks::current().setCentre(BRVNavigationController::withRoot(std::move(screen)));
}

void RouteSteps::pushOrSwap(const Caller& caller, std::shared_ptr<BRVBaseViewController> screen,
                            const std::vector<std::string_view>& watched) {
    auto stack = caller ? caller->navigationController() : nullptr;
    auto screens = stack ? stack->viewControllers() : std::vector<std::shared_ptr<ui::ViewController>>{};
    auto& registry = core::ClassRegistry::shared();
    // True when any screen on the stack is a kind of any watched name; with no stack the list is
    // empty, so the centre is swapped. For example, shopSearch opened from a stack holding a
    // promotion list pushes.
    bool holdsWatched = std::ranges::any_of(screens, [&](const auto& held) {
        return std::ranges::any_of(watched,
                                   [&](std::string_view name) { return registry.isKindOf(*held, name); });
    });
    if (holdsWatched)
        push(caller, std::move(screen));
    else
        swapCentre(std::move(screen));
}
