/*
 * Checks two screen helpers of BRVStatusUtility: whether a login screen on top of a navigation
 * stack should push login, and the placeholder styling of text fields. NamedScreen lets a test
 * give each view controller any class name. The class registry links those names into a hierarchy,
 * so LoginGates can match subclasses of a gate.
 */
#include "platform/core/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/LoginGates.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

// A view controller that reports whatever class name the test passes, so registry lookups by name
// apply to it.
struct NamedScreen : ui::ViewController {
    explicit NamedScreen(std::string name) : m_name(std::move(name)) {}
    std::string className() const override { return m_name; }
    std::string m_name;
};

std::shared_ptr<ui::ViewController> screen(const char* name) {
    return std::make_shared<NamedScreen>(name);
}

TEST(StatusUtilityScreenTest, LoginIsPushedWhenTheStackHoldsALoginGateOrASubclassOfOne) {
    testing_support::UiDriver::prepareUi();
    auto& registry = core::ClassRegistry::shared();
    registry.registerClass("GatedScreen", "ViewController", {});
    registry.registerClass("OtherGatedScreen", "ViewController", {});
    registry.registerClass("GatedSubclass", "GatedScreen", {});
    registry.registerClass("LoginScreen", "ViewController", {});
    LoginGates::add("GatedScreen");
    LoginGates::add("OtherGatedScreen");
    // Adding GatedScreen a second time keeps a single entry, and the entries stay in first-added
    // order.
    LoginGates::add("GatedScreen");
    EXPECT_EQ(LoginGates::classes(), (std::vector<std::string_view>{"GatedScreen", "OtherGatedScreen"}));

    struct Case {
        std::vector<const char*> stack;
        bool pushes;
    };
    const Case cases[] = {
        {{"LoginScreen"}, false},
        {{"GatedScreen", "LoginScreen"}, true},
        {{"OtherGatedScreen", "LoginScreen"}, true},
        {{"GatedSubclass", "LoginScreen"}, true},
    };
    for (const auto& row : cases) {
        // Builds the stack with the first name as root and pushes the rest; top ends up as the
        // last screen pushed.
        auto navigation = ui::NavigationController::withRoot(screen(row.stack.front()));
        std::shared_ptr<ui::ViewController> top = navigation->viewControllers().front();
        for (size_t i = 1; i < row.stack.size(); ++i) {
            top = screen(row.stack[i]);
            navigation->pushViewController(top, false);
        }
        // Only a stack whose root is a gate, or a registered subclass of one, answers true; a lone
        // login screen does not.
        EXPECT_EQ(BRVStatusUtility::isUserNoLoginToDealLoginHandle(*top), row.pushes) << row.stack.front();
    }
    // A gate screen that is not in any navigation stack gives false.
    EXPECT_FALSE(BRVStatusUtility::isUserNoLoginToDealLoginHandle(*screen("GatedScreen")));
}

TEST(StatusUtilityScreenTest, ThePlaceholderTakesTheGreyOfTheForms) {
    ui::TextField field;
    field.setPlaceholder("请输入手机号");
    // Only the colour changes; the placeholder text is kept.
    BRVStatusUtility::dealUITextFieldPlaceholderColor(field);
    EXPECT_EQ(field.placeholder(), "请输入手机号");
    EXPECT_EQ(field.placeholderColor(), BRVStatusUtility::getTextColor_B8B8B8());
}

} // namespace
