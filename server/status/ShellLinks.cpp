/*
 * Holds the one installed ShellLinks in a process-wide pointer that starts as a do-nothing
 * implementation, so current() always has an object to return.
 */
#include "server/status/ShellLinks.h"

namespace {

class QuietLinks final : public ShellLinks {
public:
    void renewToken() override {}
    void toggleDrawer(bool, std::function<void()>) override {}
    void setCentre(std::shared_ptr<ui::ViewController>) override {}
    void refreshMenu() override {}
    void openLogin() override {}
    void openRegistrationFromMenu() override {}
    void logOutFromMenu() override {}
    bool isHostReachable() override { return true; }
    std::shared_ptr<services::CalendarStore> eventStore() override { return nullptr; }
};

std::shared_ptr<ShellLinks>& installed() {
    static std::shared_ptr<ShellLinks> links = std::make_shared<QuietLinks>();
    return links;
}

} // namespace

ShellLinks& ShellLinks::current() {
    return *installed();
}

void ShellLinks::install(std::shared_ptr<ShellLinks> links) {
    // A null install puts the quiet default back, which keeps current() from ever dereferencing
    // null.
    installed() = links ? std::move(links) : std::make_shared<QuietLinks>();
}
