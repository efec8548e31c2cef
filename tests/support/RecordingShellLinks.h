#pragma once

#include "platform/core/MainLoop.h"
#include "server/status/ShellLinks.h"

#include <string>
#include <vector>

namespace testing_support {

// Records every call the server layer makes into the shell, in order ("renewToken",
// "toggleDrawer", "refreshMenu", "openLogin"). The drawer's completion is posted.
class RecordingShellLinks final : public ShellLinks {
public:
    void renewToken() override { calls.push_back("renewToken"); }
    void toggleDrawer(bool, std::function<void()> completion) override {
        calls.push_back("toggleDrawer");
        drawerOpen = !drawerOpen;
        if (completion)
            core::MainLoop::main().post(std::move(completion));
    }
    void refreshMenu() override { calls.push_back("refreshMenu"); }
    void openLogin() override { calls.push_back("openLogin"); }
    bool isHostReachable() override { return hostReachable; }

    std::vector<std::string> calls;
    bool hostReachable{true};
    bool drawerOpen{false};
};

} // namespace testing_support
