#include "platform/core/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"

#include <algorithm>

bool BRVStatusUtility::isUserNoLoginToDealLoginHandle(const ui::ViewController& screen) {
    return waitingLoginScreen(screen) != nullptr;
}

std::shared_ptr<ui::ViewController> BRVStatusUtility::waitingLoginScreen(const ui::ViewController& screen) {
    auto navigation = screen.navigationController();
    if (!navigation)
        return nullptr;
    const auto& registry = core::ClassRegistry::shared();
    auto stack = navigation->viewControllers();
    auto found = std::find_if(stack.begin(), stack.end(), [&](const auto& controller) {
        return registry.isKindOf(*controller, "BRVProductInfoViewController") ||
               registry.isKindOf(*controller, "BRVRoadShowTimeSelectViewController");
    });
    return found == stack.end() ? nullptr : *found;
}

void BRVStatusUtility::dealUITextFieldPlaceholderColor(ui::TextField& textField) {
    if (!ui::TextField::supportsAttributedPlaceholder())
        return;
    textField.setAttributedPlaceholder(textField.placeholder(), getTextColor_B8B8B8());
}
