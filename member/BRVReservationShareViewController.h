#pragma once

#include "member/BRVBaseShareViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "server/data/BRVReservationData.h"

// The share composer of a road-show reservation: a card with the reserved look, day and hour. Every tap of
// its button, and the share that follows an authorization, reports the road-show share click first.
class BRVReservationShareViewController : public BRVBaseShareViewController {
public:
    // The reservation shown; set by the router before the view loads.
    std::shared_ptr<BRVReservationData> m_data_reservation;

    static constexpr std::string_view name = "BRVReservationShareViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    void onButtonActionShare(std::shared_ptr<ui::Control> sender);

protected:
    void viewDidLoad() override;
    void willShare() override;
    const ShareEvents& shareEvents() const override;
    std::shared_ptr<ui::View> card() const override { return m_view_shareContent; }
    void fillCard() override;

private:
    std::shared_ptr<ui::ImageView> m_imgV_reservation;
    std::shared_ptr<ui::Label> m_label_preferredLook;
    std::shared_ptr<ui::Label> m_label_month;
    std::shared_ptr<ui::Label> m_label_day;
    std::shared_ptr<ui::Label> m_label_time;
    std::shared_ptr<ui::View> m_view_shareContent;
};
