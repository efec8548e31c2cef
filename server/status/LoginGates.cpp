/*
 * Keeps the login-waiting screen classes in a process-wide list, in order of first addition. A
 * screen is checked against that list through the class registry's kind-of test.
 */
#include "server/status/LoginGates.h"

#include "platform/core/ClassRegistry.h"

#include <algorithm>
#include <string>

namespace {

// A function-local static, so the list exists before the first add whatever the start-up order.
std::vector<std::string>& gateClasses() {
    static std::vector<std::string> classes;
    return classes;
}

} // namespace

void LoginGates::add(std::string_view screenClass) {
    auto& classes = gateClasses();
    if (std::ranges::find(classes, screenClass) == classes.end())
        classes.emplace_back(screenClass);
}

std::vector<std::string_view> LoginGates::classes() {
    return {gateClasses().begin(), gateClasses().end()};
}

bool LoginGates::holds(const core::Object& screen) {
    const auto& registry = core::ClassRegistry::shared();
    return std::ranges::any_of(gateClasses(),
                               [&](const std::string& gate) { return registry.isKindOf(screen, gate); });
}
