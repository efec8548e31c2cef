#include "shell/RouteSteps.h"

#include "platform/ui/DrawerController.h"
#include "shell/BRVAppDelegate.h"
#include "shell/BRVNavigationController.h"

#include <algorithm>

void RouteSteps::push(const Caller& caller, std::shared_ptr<BRVBaseViewController> screen) {
    auto stack = caller ? caller->navigationController() : nullptr;
    if (stack)
        stack->pushViewController(std::move(screen), true);
}

void RouteSteps::swapCentre(std::shared_ptr<BRVBaseViewController> screen) {
    auto delegate = BRVAppDelegate::shared();
    auto drawer = delegate ? delegate->m_viewCtrl_drawer : nullptr;
    if (drawer)
        drawer->setCenterViewController(BRVNavigationController::withRoot(std::move(screen)), true);
}

bool RouteSteps::stackHolds(const Caller& caller,
                            const std::function<bool(const ui::ViewController&)>& matches) {
    auto stack = caller ? caller->navigationController() : nullptr;
    if (!stack)
        return false;
    auto screens = stack->viewControllers();
    return std::any_of(screens.begin(), screens.end(), [&](const auto& screen) { return matches(*screen); });
}
