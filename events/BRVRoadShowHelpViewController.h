#pragma once

#include "shell/BRVBaseViewController.h"

#include <string>

// How booking a road show works: a page of text from its layout.
class BRVRoadShowHelpViewController : public BRVBaseViewController {
public:
    static constexpr std::string_view name = "BRVRoadShowHelpViewController";
    std::string className() const override { return std::string(name); }

    // At y 0, its title 4 points down.
    void createBackButton() override;

protected:
    void viewDidLoad() override;
};
