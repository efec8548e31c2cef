/*
 * Moves the login and registration screens on after back, a login or a registration. Each branches
 * on the status utility's check of the screen. One branch goes back through the screen's
 * navigation stack; the other goes to the personal centre and the drawer.
 */
#include "member/LoginReturn.h"

#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVBaseViewController.h"
#include "shell/Go2PageUtility.h"

namespace {

void showRefreshedMenu() {
    // The refresh is handed to toggleDrawer as its second argument rather than run at once.
    ShellLinks::current().toggleDrawer(false, [] { ShellLinks::current().refreshMenu(); });
}

} // namespace

void LoginReturn::back(BRVBaseViewController& screen) {
    if (BRVStatusUtility::isUserNoLoginToDealLoginHandle(screen))
        screen.navigationController()->popViewController(true);
    else
        ShellLinks::current().toggleDrawer(true, {});
}

void LoginReturn::afterLogin(BRVBaseViewController& screen) {
    if (BRVStatusUtility::isUserNoLoginToDealLoginHandle(screen)) {
        screen.navigationController()->popViewController(true);
        return;
    }
    // After a login the personal centre is set first and the menu shown after; afterRegistration
    // does the same two steps in the other order.
    Go2PageUtility::go2PersonalCenterViewController(screen.self());
    showRefreshedMenu();
}

void LoginReturn::afterRegistration(BRVBaseViewController& screen) {
    auto navigation = screen.navigationController();
    // Without a navigation controller the waiting screen is not looked up, and the personal-centre
    // path is taken.
    if (auto waiting = navigation ? BRVStatusUtility::waitingLoginScreen(screen) : nullptr) {
        navigation->popToViewController(waiting, true);
        ShellLinks::current().refreshMenu();
        return;
    }
    showRefreshedMenu();
    Go2PageUtility::go2PersonalCenterViewController(screen.self());
}
