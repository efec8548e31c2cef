#pragma once

#include "events/PositionFix.h"
#include "events/RoadShowTableScreen.h"

#include <memory>
#include <string>

// The road shows around the device's position: located once, listed from the first fix, scrolled to the
// road show of the city the device is in, with a tip when that city has none. Its back strip opens the
// menu; its right button the city list.
class BRVRoadShowListViewController : public RoadShowTableScreen {
public:
    // The common parameter that keeps the tip closed for the rest of the process, and its value.
    static constexpr const char* tipClosedKey = "isCityNoRoadShow";
    static constexpr const char* tipClosedValue = "CityNoRoadShow_YES";
    static constexpr double tableYBelowTip = 180;
    static constexpr double tableY = 150;

    static constexpr std::string_view name = "BRVRoadShowListViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void onButtonActionBack(std::shared_ptr<ui::Control> sender) override;
    void rightDrawerButtonPress(std::shared_ptr<ui::Control> sender) override;
    void onButtonActionHelp(std::shared_ptr<ui::Control> sender);
    void onButtonActionCloseTip(std::shared_ptr<ui::Control> sender);
    void onButtonActionRoadShowActive(std::shared_ptr<ui::Control> sender) override;
    // Shows or hides the tip, moving the table below it or back; nothing once the tip was closed.
    void displayNoLocationView(bool show);

    core::Dictionary onRequestRoadShowListAction() override;
    void onResponseRoadShowListSuccess(std::shared_ptr<BRVRoadshowPageData> page) override;

    std::shared_ptr<ui::View> m_view_noLocationRoadshow;
    // Sought on each appearance until the first fix, which brings the list.
    std::shared_ptr<PositionFix> m_positionFix = std::make_shared<PositionFix>(
        PositionFix::Seeking::UntilFixed, [this](const services::Location&) { requestRoadShows(); });
    std::shared_ptr<BRVRoadShowListAction> m_action_roadShow;

    void requestRoadShows();
    void scrollToCentralRoadShow(const BRVRoadshowPageData& page);
};
