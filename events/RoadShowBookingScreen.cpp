/*
 * Binds the four outlets of the booking layout and puts the back button beneath m_control_tipBg,
 * so the overlay covers it too.
 */
#include "events/RoadShowBookingScreen.h"

#include "events/RoadShowDate.h"

const ui::LayoutConnections& RoadShowBookingScreen::layoutConnections() const {
    using Screen = RoadShowBookingScreen;
    // The connection table is built on the first call and shared by every instance.
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_label_day", &Screen::m_label_day)
                                  .outlet("m_label_month", &Screen::m_label_month)
                                  .outlet("m_label_address", &Screen::m_label_address)
                                  .outlet("m_control_tipBg", &Screen::m_control_tipBg);
    return table;
}

void RoadShowBookingScreen::createBackButton() {
    createBackButtonAt(0, 4);
    // The button is looked up by backButtonTag after createBackButtonAt adds it; if none is found,
    // insertBelowOverlay skips it.
    insertBelowOverlay(view()->viewWithTag(backButtonTag));
}

void RoadShowBookingScreen::insertBelowOverlay(const std::shared_ptr<ui::View>& subview) {
    if (subview)
        view()->insertSubviewBelow(subview, m_control_tipBg);
}

void RoadShowBookingScreen::showRoadShow(const BRVRoadShowData& roadShow) {
    // Each label is set only when the layout connected it.
    if (m_label_address)
        m_label_address->setText(roadShow.mvenueDetail);
    events::showRoadShowDate(roadShow, m_label_month, m_label_day);
}
