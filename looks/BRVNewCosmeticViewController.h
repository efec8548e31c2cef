#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// The home screen: the recommended looks on a carousel.
class BRVNewCosmeticViewController : public BRVBaseViewController {
public:
    std::string className() const override { return "BRVNewCosmeticViewController"; }
};
