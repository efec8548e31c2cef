#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// How booking a road show works: a page of text from its layout.
class BRVRoadShowHelpViewController : public BRVBaseViewController {
public:
    std::string className() const override { return "BRVRoadShowHelpViewController"; }

    // At y 0, its title 4 points down.
    void createBackButton() override;

protected:
    void viewDidLoad() override;
};
