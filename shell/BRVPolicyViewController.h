#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// One of the two terms pages as a scrolling picture.
class BRVPolicyViewController : public BRVBaseViewController {
public:
    std::string className() const override { return "BRVPolicyViewController"; }

    // Set by the router before the view loads: the privacy terms when set, else the service terms.
    bool m_bool_isRegister{false};
};
