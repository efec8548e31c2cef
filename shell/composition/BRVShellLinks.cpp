/*
 * Carries out the shell links through a weak pointer to the application delegate; each call does
 * nothing once the delegate is gone.
 */
#include "shell/composition/BRVShellLinks.h"

#include "shell/composition/BRVAppDelegate.h"
#include "shell/composition/BRVMenuViewController.h"

void BRVShellLinks::renewToken() {
    auto app = m_app.lock();
    if (!app)
        return;
    // Marks the token as timed out before asking for a new one.
    app->m_bool_isTokenTimeOut = true;
    app->startRequestToken();
}

void BRVShellLinks::toggleDrawer(bool animated, std::function<void()> completion) {
    auto app = m_app.lock();
    if (!app || !app->m_viewCtrl_drawer)
        return;
    // Always the left side; the drawer's finished flag is dropped, and an empty completion is
    // skipped.
    app->m_viewCtrl_drawer->toggleDrawerSide(ui::DrawerSide::Left, animated,
                                             [completion = std::move(completion)](bool) {
                                                 if (completion)
                                                     completion();
                                             });
}

void BRVShellLinks::setCentre(std::shared_ptr<ui::ViewController> stack) {
    auto app = m_app.lock();
    if (app && app->m_viewCtrl_drawer)
        app->m_viewCtrl_drawer->setCenterViewController(std::move(stack), true);
}

void BRVShellLinks::refreshMenu() {
    auto app = m_app.lock();
    if (!app || !app->m_viewCtrl_drawer)
        return;
    // Only a left drawer that is a menu screen is refreshed.
    if (auto menu = std::dynamic_pointer_cast<BRVMenuViewController>(
            app->m_viewCtrl_drawer->leftDrawerViewController()))
        menu->refreshMenuViewController();
}

bool BRVShellLinks::isHostReachable() {
    auto app = m_app.lock();
    // False without a delegate or a probe; otherwise the probe's current answer.
    return app && app->m_reachability_host && app->m_reachability_host->isReachable();
}
