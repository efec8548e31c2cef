/*
 * Fills one reservation page loaded from its layout. The loader wires the labels and buttons named
 * in the outlet table, and showReservation writes the reservation's fields into them. The two
 * static helpers decide expiry and build the time range; the screen also uses isExpired to block
 * actions on pages that are over.
 */
#include "events/BRVMyReservationView.h"

#include "events/ReservationEvent.h"
#include "server/status/BRVStatusUtility.h"

const ui::LayoutConnections& BRVMyReservationView::layoutConnections() const {
    using Page = BRVMyReservationView;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_label_address", &Page::m_label_address)
                                  .outlet("m_label_quantity", &Page::m_label_quantity)
                                  .outlet("m_label_time", &Page::m_label_time)
                                  .outlet("m_label_preferLook", &Page::m_label_preferLook)
                                  .outlet("m_label_shop", &Page::m_label_shop)
                                  .outlet("m_btn_calendar", &Page::m_btn_calendar)
                                  .outlet("m_btn_share", &Page::m_btn_share)
                                  .outlet("m_btn_cancleReservation", &Page::m_btn_cancleReservation)
                                  .outlet("m_label_cancelReservation", &Page::m_label_cancelReservation);
    return table;
}

bool BRVMyReservationView::isExpired(const BRVReservationData& reservation) {
    // Exact, case-sensitive match; any other status, including an empty one, counts as live.
    return reservation.mstatus == "Cancelled" || reservation.mstatus == "Finished";
}

std::string BRVMyReservationView::timeText(const std::string& timeStart) {
    // The start is parsed to seconds since 1970 so that the end can be computed as start plus
    // ReservationEvent::durationSeconds and formatted back; the start itself is shown exactly as
    // delivered.
    double start = BRVStatusUtility::getTimeIntervalByStr(timeStart);
    return timeStart + " - " +
           BRVStatusUtility::getTimeByIntervalSince1970(start + ReservationEvent::durationSeconds);
}

void BRVMyReservationView::showReservation(const BRVReservationData& reservation) {
    // Outlets missing from the layout are skipped instead of written.
    auto setText = [](const std::shared_ptr<ui::Label>& label, std::string text) {
        if (label)
            label->setText(std::move(text));
    };
    setText(m_label_address, reservation.maddress);
    setText(m_label_preferLook, reservation.mpreferredLook);
    // A count of 2 becomes the digit 2 followed by the unit character.
    setText(m_label_quantity, std::to_string(reservation.mpeopleCount) + "人");
    setText(m_label_shop, reservation.mvenueTitle);
    setText(m_label_time, timeText(reservation.mtimeStart));
    // Hiding both the button and its caption leaves an expired page with no way to start a
    // cancellation.
    bool expired = isExpired(reservation);
    if (m_btn_cancleReservation)
        m_btn_cancleReservation->setHidden(expired);
    if (m_label_cancelReservation)
        m_label_cancelReservation->setHidden(expired);
}
