#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/View.h"
#include "server/data/BRVReservationData.h"

#include <array>
#include <memory>
#include <string>

// One page of my reservations, loaded from its layout: the venue, the reserved hour, the address, the people
// and the look, with the calendar, share and cancel buttons.
class BRVMyReservationView : public ui::View, public ui::LayoutOwner {
public:
    std::string className() const override { return "BRVMyReservationView"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // Fills the labels; an expired reservation hides the cancel button and its caption.
    void showReservation(const BRVReservationData& reservation);
    // "Cancelled" and "Finished" reservations are over.
    static bool isExpired(const BRVReservationData& reservation);
    // The reserved time as delivered, a dash and the clock time an hour later.
    static std::string timeText(const std::string& timeStart);
    // The buttons the page's screen connects: the calendar's, the share's and the cancel's (each may be
    // null).
    std::array<std::shared_ptr<ui::Button>, 3> actionButtons() const {
        return {m_btn_calendar, m_btn_share, m_btn_cancleReservation};
    }

private:
    std::shared_ptr<ui::Label> m_label_address;
    std::shared_ptr<ui::Label> m_label_quantity;
    std::shared_ptr<ui::Label> m_label_time;
    std::shared_ptr<ui::Label> m_label_preferLook;
    std::shared_ptr<ui::Label> m_label_shop;
    std::shared_ptr<ui::Button> m_btn_calendar;
    std::shared_ptr<ui::Button> m_btn_share;
    std::shared_ptr<ui::Button> m_btn_cancleReservation;
    std::shared_ptr<ui::Label> m_label_cancelReservation;
};
