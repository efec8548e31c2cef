#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// The member's points, and the way to the school's web site in the browser.
class BRVMyPointsViewController : public BRVBaseViewController,
                                  public ui::LayoutOwner,
                                  public ui::AlertViewDelegate {
public:
    static constexpr std::string_view name = "BRVMyPointsViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    // The strip stays at the top on every screen.
    void createBackButton() override;

protected:
    void viewDidLoad() override;

private:
    void onButtonActionToWebsite(std::shared_ptr<ui::Control> sender);
    // "确定" opens the web site.
    void clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>& alert, int index) override;

    std::shared_ptr<ui::Label> m_label_myPoint;
};
