/*
 * Passes the shell's requests on to the application delegate, which is held weakly. Each method
 * first locks that delegate and does nothing, or returns null or false, once it is gone or while
 * the drawer is missing. The menu's operations find the menu by casting the drawer's left
 * controller, so they are silent when that side holds another controller.
 */
#include "app/composition/BRVShellLinks.h"

#include "app/composition/BRVAppDelegate.h"
#include "app/composition/BRVMenuViewController.h"
#include "shell/Go2PageUtility.h"

void BRVShellLinks::renewToken() {
    auto app = m_app.lock();
    if (!app)
        return;
    // The timed-out flag is set before the request starts, so the request begins with the token
    // already marked as expired.
    app->setM_bool_isTokenTimeOut(true);
    app->startRequestToken();
}

void BRVShellLinks::toggleDrawer(bool animated, std::function<void()> completion) {
    auto app = m_app.lock();
    if (!app || !app->m_viewCtrl_drawer())
        return;
    // The drawer's callback passes a bool that is ignored here. An empty completion is allowed,
    // and a given one runs only after the toggle finishes.
    app->m_viewCtrl_drawer()->toggleDrawerSide(ui::DrawerSide::Left, animated,
                                               [completion = std::move(completion)](bool) {
                                                   if (completion)
                                                       completion();
                                               });
}

void BRVShellLinks::setCentre(std::shared_ptr<ui::ViewController> stack) {
    auto app = m_app.lock();
    if (app && app->m_viewCtrl_drawer())
        app->m_viewCtrl_drawer()->setCenterViewController(std::move(stack), true);
}

std::shared_ptr<BRVMenuViewController> BRVShellLinks::menu() const {
    auto app = m_app.lock();
    if (!app || !app->m_viewCtrl_drawer())
        return nullptr;
    // Yields null when the left drawer holds a controller of another type, so callers then do
    // nothing.
    return std::dynamic_pointer_cast<BRVMenuViewController>(
        app->m_viewCtrl_drawer()->leftDrawerViewController());
}

void BRVShellLinks::refreshMenu() {
    if (auto shown = menu())
        shown->refreshMenuViewController();
}

void BRVShellLinks::openLogin() {
    Go2PageUtility::go2LoginViewController(nullptr);
}

void BRVShellLinks::openRegistrationFromMenu() {
    if (auto shown = menu())
        shown->autoPageToRegisterViewController();
}

void BRVShellLinks::logOutFromMenu() {
    // Behaves like a tap on the menu's logout button, with no sender.
    if (auto shown = menu())
        shown->onButtonActionLogout(nullptr);
}

std::shared_ptr<services::CalendarStore> BRVShellLinks::eventStore() {
    auto app = m_app.lock();
    return app ? app->m_eventStore() : nullptr;
}

bool BRVShellLinks::isHostReachable() {
    auto app = m_app.lock();
    // Short-circuiting means isReachable is never called while the app or its probe is missing.
    return app && app->m_reachability_host() && app->m_reachability_host()->isReachable();
}
