#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TableViewCell.h"
#include "server/data/BRVRoadShowData.h"

#include <memory>
#include <string>

// A road show of the road-show lists: city, venue, first day, and a reserve button that answers only
// while the road show is open for reservations.
class BRVRoadShowListCell : public ui::TableViewCell, public ui::LayoutOwner {
public:
    static constexpr const char* reuseIdentifier = "BRVRoadShowListCell";
    // A reserve button's tag is its row plus this.
    static constexpr int reserveTagBase = 1000;

    std::string className() const override { return "BRVRoadShowListCell"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The last cell of the layout named after the class, loaded with the owner; no cell of the layout
    // shows a selection look.
    static std::shared_ptr<BRVRoadShowListCell> loadWithOwner(const std::shared_ptr<core::Object>& owner);

    // Shows the road show of the row. Only an "Active" road show's button takes touches, sending the
    // reserve action to the target; every other state word, known or not, leaves it off.
    void showRoadShow(const BRVRoadShowData& roadShow, int row, const std::shared_ptr<core::Object>& target,
                      const ui::Control::Action& reserve);

private:
    std::shared_ptr<ui::ImageView> m_imgV_roadShowStatus;
    std::shared_ptr<ui::Label> m_label_cityName;
    std::shared_ptr<ui::Label> m_label_address;
    std::shared_ptr<ui::Label> m_label_roadShowStatus;
    std::shared_ptr<ui::Label> m_label_day;
    std::shared_ptr<ui::Label> m_label_month;
    std::shared_ptr<ui::Button> m_btn_reservation;

    void showStatus(const std::string& status, const std::shared_ptr<core::Object>& target,
                    const ui::Control::Action& reserve);
};
