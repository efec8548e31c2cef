#pragma once

#include "platform/core/MainLoop.h"
#include "platform/services/calendar/CalendarStore.h"
#include "platform/ui/DrawerController.h"
#include "server/status/ShellLinks.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Records every call made up through the links, in order ("renewToken", "toggleDrawer", "setCentre",
// "refreshMenu", "openLogin", "openRegistrationFromMenu", "logOutFromMenu"). Without a drawer the drawer's
// completion is posted; with one, the drawer is toggled and its centre set as the app's links do.
class RecordingShellLinks final : public ShellLinks {
public:
    void renewToken() override { calls.push_back("renewToken"); }
    void toggleDrawer(bool animated, std::function<void()> completion) override {
        calls.push_back("toggleDrawer");
        drawerOpen = !drawerOpen;
        if (auto shown = drawer.lock()) {
            shown->toggleDrawerSide(ui::DrawerSide::Left, animated,
                                    [completion = std::move(completion)](bool) {
                                        if (completion)
                                            completion();
                                    });
        } else if (completion) {
            core::MainLoop::main().post(std::move(completion));
        }
    }
    void setCentre(std::shared_ptr<ui::ViewController> stack) override {
        calls.push_back("setCentre");
        if (auto shown = drawer.lock())
            shown->setCenterViewController(std::move(stack), true);
    }
    void refreshMenu() override { calls.push_back("refreshMenu"); }
    void openLogin() override { calls.push_back("openLogin"); }
    void openRegistrationFromMenu() override { calls.push_back("openRegistrationFromMenu"); }
    void logOutFromMenu() override { calls.push_back("logOutFromMenu"); }
    bool isHostReachable() override { return hostReachable; }
    std::shared_ptr<services::CalendarStore> eventStore() override { return calendar; }

    std::vector<std::string> calls;
    bool hostReachable{true};
    bool drawerOpen{false};
    std::weak_ptr<ui::DrawerController> drawer;
    std::shared_ptr<services::CalendarStore> calendar;
};

} // namespace testing_support
