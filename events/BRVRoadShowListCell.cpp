/*
 * Fills one road-show row from its data. A fixed table maps each state word to its button label,
 * row picture and whether reserving is allowed, and an unrecognised word falls back to an inert
 * look. loadWithOwner builds the cell from its layout. showRoadShow sets the city, venue, date and
 * button tag, then showStatus rewires the reserve button so that a reused cell never keeps a
 * target from its former state.
 */
#include "events/BRVRoadShowListCell.h"

#include "events/RoadShowDate.h"
#include "platform/ui/Layout.h"

#include <algorithm>
#include <array>

namespace {

// What a road-show state word shows: the word on the button, whether the button answers, the row's picture.
struct StatusLook {
    // Matched exactly, case included, against the road show's status string.
    std::string_view word;
    const char* label;
    bool reservable;
    const char* background;
};

constexpr const char* activeBackground = "roadshow_cellBg_active";
constexpr const char* inactiveBackground = "roadshow_cellBg_noActive";

// Searched in order, but the words are distinct, so the order of entries does not change any
// result.
constexpr std::array<StatusLook, 4> statusLooks{{
    {"Closed", "预约结束", false, inactiveBackground},
    {"Active", "立即预约", true, activeBackground},
    {"Pending", "即将开放", false, inactiveBackground},
    {"Full", "名额已满", false, inactiveBackground},
}};
// A word the app does not know: nothing to say, and not reservable.
constexpr StatusLook unknownStatus{"", "", false, inactiveBackground};

// Returns a reference to a static entry, so the result stays valid after the call. Example: "Full"
// gives its label, the inactive picture and not reservable; "active" in lower case matches nothing
// and gives unknownStatus.
const StatusLook& lookOf(const std::string& status) {
    auto found = std::ranges::find(statusLooks, status, &StatusLook::word);
    return found == statusLooks.end() ? unknownStatus : *found;
}

} // namespace

const ui::LayoutConnections& BRVRoadShowListCell::layoutConnections() const {
    using Cell = BRVRoadShowListCell;
    // Built on the first call and shared by every cell; each name must match an outlet in the
    // layout.
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_imgV_roadShowStatus", &Cell::m_imgV_roadShowStatus)
                                  .outlet("m_label_cityName", &Cell::m_label_cityName)
                                  .outlet("m_label_address", &Cell::m_label_address)
                                  .outlet("m_label_roadShowStatus", &Cell::m_label_roadShowStatus)
                                  .outlet("m_label_day", &Cell::m_label_day)
                                  .outlet("m_label_month", &Cell::m_label_month)
                                  .outlet("m_btn_reservation", &Cell::m_btn_reservation);
    return table;
}

std::shared_ptr<BRVRoadShowListCell>
BRVRoadShowListCell::loadWithOwner(const std::shared_ptr<core::Object>& owner) {
    std::shared_ptr<BRVRoadShowListCell> last;
    // Every cell found in the layout loses its selection look, but only the last one is returned
    // and given the reuse identifier.
    for (auto& view : ui::Layout::load("BRVRoadShowListCell", owner)) {
        if (auto cell = std::dynamic_pointer_cast<BRVRoadShowListCell>(view)) {
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            last = cell;
        }
    }
    // When the layout holds no cell, null is returned without a reuse identifier being set.
    if (last)
        last->setReuseIdentifier(reuseIdentifier);
    return last;
}

void BRVRoadShowListCell::showRoadShow(const BRVRoadShowData& roadShow, int row,
                                       const std::shared_ptr<core::Object>& target,
                                       const ui::Control::Action& reserve) {
    if (m_label_cityName)
        m_label_cityName->setText(roadShow.mcityName + "站");
    if (m_label_address)
        m_label_address->setText(roadShow.mvenue);
    if (m_btn_reservation)
        m_btn_reservation->setTag(row + reserveTagBase);
    // The shared date helper writes into the month and day labels.
    events::showRoadShowDate(roadShow, m_label_month, m_label_day);
    showStatus(roadShow.mstatus, target, reserve);
}

// A reused cell may have shown another state: every part of the look is set again.
void BRVRoadShowListCell::showStatus(const std::string& status, const std::shared_ptr<core::Object>& target,
                                     const ui::Control::Action& reserve) {
    const StatusLook& look = lookOf(status);
    if (m_label_roadShowStatus)
        m_label_roadShowStatus->setText(look.label);
    if (m_imgV_roadShowStatus)
        m_imgV_roadShowStatus->setImage(ui::Image::named(look.background));
    if (!m_btn_reservation)
        return;
    // The target is removed even when the new state is reservable. This stops a reused cell from
    // adding the same target twice, and it leaves a non-reservable state with no target.
    m_btn_reservation->removeTarget(target.get(), reserve, ui::TouchUpInside);
    // Interaction and enabled are both turned off for a closed state, so the button neither takes
    // touches nor looks active.
    m_btn_reservation->setUserInteractionEnabled(look.reservable);
    m_btn_reservation->setEnabled(look.reservable);
    if (look.reservable)
        m_btn_reservation->addTarget(target, reserve, ui::TouchUpInside);
}
