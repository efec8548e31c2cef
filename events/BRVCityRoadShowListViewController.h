#pragma once

#include "events/RoadShowTableScreen.h"
#include "platform/ui/Label.h"
#include "shell/EntryProperties.h"

#include <memory>
#include <string>

// The road shows of one city, asked for once when the screen loads; a label says when there are none.
class BRVCityRoadShowListViewController : public RoadShowTableScreen {
public:
    static constexpr std::string_view name = "BRVCityRoadShowListViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // Set by the route.
    std::string m_str_cityId;
    std::string m_str_cityName;

protected:
    void viewDidLoad() override;

private:
    core::Dictionary onRequestRoadShowListAction() override;
    void onResponseRoadShowListSuccess(std::shared_ptr<BRVRoadshowPageData> page) override;

    std::shared_ptr<ui::Label> m_label_noResult;
    std::shared_ptr<BRVRoadShowListAction> m_action_cityRoadShow;
};
