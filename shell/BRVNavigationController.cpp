/*
 * A navigation controller built with a factory that makes CMNavigationBar bars, so navBar can cast
 * the bar back without a check; orientation questions go to the visible screen.
 */
#include "shell/BRVNavigationController.h"

BRVNavigationController::BRVNavigationController()
    : ui::NavigationController([] { return std::make_shared<CMNavigationBar>(); }) {}

std::shared_ptr<BRVNavigationController>
BRVNavigationController::withRoot(std::shared_ptr<ui::ViewController> root) {
    auto controller = std::make_shared<BRVNavigationController>();
    controller->setViewControllers({std::move(root)}, false);
    return controller;
}

std::shared_ptr<CMNavigationBar> BRVNavigationController::navBar() {
    return std::static_pointer_cast<CMNavigationBar>(navigationBar());
}

unsigned BRVNavigationController::supportedInterfaceOrientations() const {
    auto visible = visibleViewController();
    // With no visible screen, the plain view-controller default answers.
    return visible ? visible->supportedInterfaceOrientations()
                   : ui::ViewController::supportedInterfaceOrientations();
}
