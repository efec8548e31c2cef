/*
 * Finds whether a screen's navigation stack holds a login-waiting screen, and colours text field
 * placeholders.
 */
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/LoginGates.h"

#include <algorithm>

bool BRVStatusUtility::isUserNoLoginToDealLoginHandle(const ui::ViewController& screen) {
    return waitingLoginScreen(screen) != nullptr;
}

std::shared_ptr<ui::ViewController> BRVStatusUtility::waitingLoginScreen(const ui::ViewController& screen) {
    auto navigation = screen.navigationController();
    if (!navigation)
        return nullptr;
    auto stack = navigation->viewControllers();
    // Searches from the bottom of the stack, so the lowest gate is returned; a screen outside any
    // navigation stack has none.
    auto found = std::find_if(stack.begin(), stack.end(),
                              [](const auto& controller) { return LoginGates::holds(*controller); });
    return found == stack.end() ? nullptr : *found;
}

void BRVStatusUtility::dealUITextFieldPlaceholderColor(ui::TextField& textField) {
    // Without attributed placeholder support the field is left as it is.
    if (!ui::TextField::supportsAttributedPlaceholder())
        return;
    textField.setAttributedPlaceholder(textField.placeholder(), getTextColor_B8B8B8());
}
