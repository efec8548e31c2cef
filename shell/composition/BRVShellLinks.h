#pragma once

#include "server/status/ShellLinks.h"

#include <memory>

class BRVAppDelegate;

// The composition's side of the links, through the application delegate.
class BRVShellLinks final : public ShellLinks {
public:
    explicit BRVShellLinks(std::weak_ptr<BRVAppDelegate> app) : m_app(std::move(app)) {}

    void renewToken() override;
    // Nothing, completion included, while there is no drawer.
    void toggleDrawer(bool animated, std::function<void()> completion) override;
    // Nothing while there is no drawer.
    void setCentre(std::shared_ptr<ui::ViewController> stack) override;
    // Refreshes the drawer's menu; nothing while there is none.
    void refreshMenu() override;
    // Nothing until there is a login screen to open.
    void openLogin() override {}
    // Not reachable while there is no probe.
    bool isHostReachable() override;

private:
    std::weak_ptr<BRVAppDelegate> m_app;
};
