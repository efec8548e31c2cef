#pragma once

#include "platform/ui/NavigationController.h"
#include "shell/CMNavigationBar.h"

#include <memory>

// Every navigation stack of the app: a navigation controller drawn with a CMNavigationBar.
class BRVNavigationController : public ui::NavigationController {
public:
    BRVNavigationController();
    static std::shared_ptr<BRVNavigationController> withRoot(std::shared_ptr<ui::ViewController> root);

    std::string className() const override { return "BRVNavigationController"; }

    std::shared_ptr<CMNavigationBar> navBar();

    // The visible screen's answer.
    unsigned supportedInterfaceOrientations() const override;
};
