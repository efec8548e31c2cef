#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// The look search: a keyword field and the look categories.
class BRVNewSearchViewController : public BRVBaseViewController {
public:
    std::string className() const override { return "BRVNewSearchViewController"; }
};
