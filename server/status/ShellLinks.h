#pragma once

#include <functional>
#include <memory>

namespace services {
class CalendarStore;
}
namespace ui {
class ViewController;
}

// What the layers below the app's composition need of it: token renewal, the drawer, the menu, the login
// and registration routes, the logout, the web-host probe and the app's calendar store. The composition
// installs its implementation at start-up; until then every call does nothing and the host counts as
// reachable.
class ShellLinks {
public:
    virtual ~ShellLinks() = default;

    // Marks the token as timed out and starts a new token request.
    virtual void renewToken() = 0;
    // Toggles the drawer's left side; the completion runs once the toggle is done.
    virtual void toggleDrawer(bool animated, std::function<void()> completion) = 0;
    // Makes the stack the drawer's centre, closing the drawer with its animation.
    virtual void setCentre(std::shared_ptr<ui::ViewController> stack) = 0;
    virtual void refreshMenu() = 0;
    // Opens the login screen with no calling screen.
    virtual void openLogin() = 0;
    // Has the menu open the registration screen, as its register entry does.
    virtual void openRegistrationFromMenu() = 0;
    // Has the menu log the member out, as its logout link does.
    virtual void logOutFromMenu() = 0;
    // The web-host reachability probe made at launch.
    virtual bool isHostReachable() = 0;
    // The app-wide calendar store; null while there is none.
    virtual std::shared_ptr<services::CalendarStore> eventStore() = 0;

    static ShellLinks& current();
    // Installs the shell's links; nullptr restores the quiet default.
    static void install(std::shared_ptr<ShellLinks> links);
};
