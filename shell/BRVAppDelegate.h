#pragma once

#include "platform/core/Application.h"
#include "platform/ui/DrawerController.h"

#include <memory>

// The application delegate. Other parts reach it through shared().
class BRVAppDelegate : public core::ApplicationDelegate {
public:
    // The application's delegate when it is a BRVAppDelegate, else nothing.
    static std::shared_ptr<BRVAppDelegate> shared();

    // The root drawer: the menu on the left, the current screen's stack in the centre.
    std::shared_ptr<ui::DrawerController> m_viewCtrl_drawer;
};
