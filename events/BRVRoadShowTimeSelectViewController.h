#pragma once

#include "events/BRVRoadShowTimeSelectButton.h"
#include "events/RoadShowBookingScreen.h"
#include "server/actions/BRVCheckCanReservationAction.h"

#include <memory>
#include <string>

// The time slots of a road show as a grid of four columns: one slot can be chosen; Next sends a visitor to
// the login, which comes back here, and asks the server about a member's slot: it opens the reservation
// form, or marks the slot the server refused.
class BRVRoadShowTimeSelectViewController : public RoadShowBookingScreen,
                                            public BRVCheckCanReservationActionDelegate {
public:
    // A slot's button is tagged with its place in the road show's slots plus this.
    static constexpr int slotTagBase = 12121;
    static constexpr double slotSize = 62;
    static constexpr double gridX = 37;
    static constexpr double gridY = 135;
    static constexpr int gridColumns = 4;

    static constexpr std::string_view name = "BRVRoadShowTimeSelectViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // Set by the route; the chosen slot's time goes into its muserTimePeriod.
    std::shared_ptr<BRVRoadShowData> m_data_roadShow;

protected:
    void viewDidLoad() override;

private:
    void displayTimeSelectButtons();
    void onButtonActionTimeSelected(std::shared_ptr<ui::Control> sender);
    void onButtonActionNext(std::shared_ptr<ui::Control> sender);
    void onButtonActionHiddenControl(std::shared_ptr<ui::Control> sender);

    core::Dictionary onRequestCheckCanReservationAction() override;
    void onResponseCheckCanReservationSuccess(bool canReserve) override;
    void onResponseCheckCanReservationFail() override { checkEnded(); }
    void onResponseCheckCanReservationNoNetFail() override { checkEnded(); }

    // The chosen slot's button tag; -1 while none is chosen.
    int m_int_lastTimeTag{-1};
    std::shared_ptr<ui::Label> m_label_tip1;
    std::shared_ptr<ui::Label> m_label_tip2;
    // Off while the slot check is on its way.
    std::shared_ptr<ui::Button> m_btn_next;
    std::string m_str_time;
    std::shared_ptr<BRVCheckCanReservationAction> m_action_checkCanReservation;

    std::shared_ptr<BRVTimePeriodData> slotAt(int tag) const;
    std::shared_ptr<BRVRoadShowTimeSelectButton> slotViewWithTag(int tag);
    void showSlot(BRVRoadShowTimeSelectButton& slotView, const BRVTimePeriodData& slot, int index);
    void checkEnded();
};
