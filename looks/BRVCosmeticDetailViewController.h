#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// One look taught step by step.
class BRVCosmeticDetailViewController : public BRVBaseViewController {
public:
    std::string className() const override { return "BRVCosmeticDetailViewController"; }

    // Set by the router before the view loads.
    int m_int_lookID{0};
};
