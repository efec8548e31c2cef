#pragma once

#include "server/status/ShellLinks.h"

#include <memory>

class BRVAppDelegate;
class BRVMenuViewController;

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
    // The login screen as the drawer's new centre.
    void openLogin() override;
    // Nothing while there is no drawer with the menu.
    void openRegistrationFromMenu() override;
    // Nothing while there is no drawer with the menu.
    void logOutFromMenu() override;
    // Not reachable while there is no probe.
    bool isHostReachable() override;
    std::shared_ptr<services::CalendarStore> eventStore() override;

private:
    // The drawer's menu; null while there is none.
    std::shared_ptr<BRVMenuViewController> menu() const;

    std::weak_ptr<BRVAppDelegate> m_app;
};
