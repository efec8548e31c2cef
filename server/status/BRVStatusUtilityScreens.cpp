#include "platform/core/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"

#include <algorithm>

bool BRVStatusUtility::isUserNoLoginToDealLoginHandle(const ui::ViewController& screen) {
    auto navigation = screen.navigationController();
    if (!navigation)
        return false;
    const auto& registry = core::ClassRegistry::shared();
    auto stack = navigation->viewControllers();
    return std::any_of(stack.begin(), stack.end(), [&](const auto& controller) {
        return registry.isKindOf(*controller, "BRVProductInfoViewController") ||
               registry.isKindOf(*controller, "BRVRoadShowTimeSelectViewController");
    });
}

void BRVStatusUtility::dealUITextFieldPlaceholderColor(ui::TextField& textField) {
    if (!ui::TextField::supportsAttributedPlaceholder())
        return;
    textField.setAttributedPlaceholder(textField.placeholder(), getTextColor_B8B8B8());
}
