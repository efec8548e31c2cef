#pragma once

#include "platform/ui/ViewController.h"

#include <string>

// The introduction pages shown over the app on the first launch.
class BRVViewController : public ui::ViewController {
public:
    std::string className() const override { return "BRVViewController"; }
};
