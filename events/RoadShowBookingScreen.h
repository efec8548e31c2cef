#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "server/data/BRVRoadShowData.h"
#include "shell/BRVBaseViewController.h"

#include <memory>

// What the time slots and the reservation form share: the road show's day and venue at the top, and a
// full-screen overlay for outcomes that covers the back strip as well.
class RoadShowBookingScreen : public BRVBaseViewController, public ui::LayoutOwner {
public:
    const ui::LayoutConnections& layoutConnections() const override;

    // At y 0, its title 4 points down, below the overlay.
    void createBackButton() override;

protected:
    // The road show's first day, and its venue's details.
    void showRoadShow(const BRVRoadShowData& roadShow);
    // Puts a view of the screen below the overlay.
    void insertBelowOverlay(const std::shared_ptr<ui::View>& subview);

    std::shared_ptr<ui::Label> m_label_day;
    std::shared_ptr<ui::Label> m_label_month;
    std::shared_ptr<ui::Label> m_label_address;
    std::shared_ptr<ui::Control> m_control_tipBg;
};
