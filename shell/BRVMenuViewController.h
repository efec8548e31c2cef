/*
 * The drawer menu screen; its class name also names its layout.
 */
#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// The drawer's menu.
class BRVMenuViewController : public BRVBaseViewController {
public:
    std::string className() const override { return "BRVMenuViewController"; }
};
