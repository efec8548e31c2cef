/*
 * Loads a time-slot view from its layout and keeps three things in step: its selected flag, its
 * button's selected state and its mark's colour.
 */
#include "events/BRVRoadShowTimeSelectButton.h"

#include "platform/ui/Layout.h"
#include "server/status/BRVStatusUtility.h"

const ui::LayoutConnections& BRVRoadShowTimeSelectButton::layoutConnections() const {
    using Slot = BRVRoadShowTimeSelectButton;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_btn_time", &Slot::m_btn_time)
                                  .outlet("m_label_tip", &Slot::m_label_tip);
    return table;
}

std::shared_ptr<BRVRoadShowTimeSelectButton>
BRVRoadShowTimeSelectButton::loadWithOwner(const std::shared_ptr<core::Object>& owner) {
    auto views = ui::Layout::load("BRVRoadShowTimeSelectButton", owner);
    // Only the first view is considered; if it is not a slot, the result is null even when a later
    // view would be one.
    return views.empty() ? nullptr : std::dynamic_pointer_cast<BRVRoadShowTimeSelectButton>(views.front());
}

void BRVRoadShowTimeSelectButton::setM_bool_selected(bool selected) {
    // The flag is stored even when the outlets are missing, so the getter always reflects the last
    // call.
    m_selected = selected;
    if (m_btn_time)
        m_btn_time->setSelected(selected);
    if (m_label_tip)
        m_label_tip->setTextColor(selected ? BRVStatusUtility::getTextRGBColor_sameRed()
                                           : BRVStatusUtility::getTextColor_B8B8B8());
}
