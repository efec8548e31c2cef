/*
 * Drives the slot screen. On load it lays out one slot view per time period in a four-column grid,
 * tagging each button with its index plus slotTagBase. Choosing a slot records its tag and time
 * and writes the time into the shared road-show data. Next checks the login and the choice,
 * disables itself and starts a check, and the check's callbacks enable it again. A yes opens the
 * reservation form with the same road-show data. A no shows the tip overlay and the slot's mark,
 * and flags the slot as not reservable.
 */
#include "events/BRVRoadShowTimeSelectViewController.h"

#include "platform/core/Log.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

namespace {

constexpr const char* openSlotBackground = "reservation_btn_time_normal.png";
constexpr const char* closedSlotBackground = "reservation_btn_time_forbidden.png";

// A slot's time range on two lines, broken after its dash: the text would otherwise break inside a time.
std::string slotTitle(const std::string& time) {
    auto dash = time.find('-');
    return dash == std::string::npos ? time : time.substr(0, dash + 1) + "\n" + time.substr(dash + 1);
}

} // namespace

const ui::LayoutConnections& BRVRoadShowTimeSelectViewController::layoutConnections() const {
    using Screen = BRVRoadShowTimeSelectViewController;
    static const auto table =
        ui::LayoutConnections(RoadShowBookingScreen::layoutConnections())
            .outlet("m_label_tip1", &Screen::m_label_tip1)
            .outlet("m_label_tip2", &Screen::m_label_tip2)
            .outlet("m_btn_next", &Screen::m_btn_next)
            .action<&Screen::onButtonActionNext>("onButtonActionNext:")
            .action<&Screen::onButtonActionHiddenControl>("onButtonActionHiddenControl:");
    return table;
}

const EntryProperties& BRVRoadShowTimeSelectViewController::entryProperties() const {
    // The route fills m_data_roadShow through this property name.
    static const auto table =
        EntryProperties().property("m_data_roadShow", &BRVRoadShowTimeSelectViewController::m_data_roadShow);
    return table;
}

void BRVRoadShowTimeSelectViewController::viewDidLoad() {
    RoadShowBookingScreen::viewDidLoad();
    createBackButton();
    setCustomTitle("预约学妆艺");
    // Without road-show data no grid is built, but the check action is still made.
    if (m_data_roadShow) {
        setCustomBackButtonTitle(m_data_roadShow->mvenue);
        showRoadShow(*m_data_roadShow);
        displayTimeSelectButtons();
    }
    m_action_checkCanReservation = makeAction<BRVCheckCanReservationAction>(*this);
}

void BRVRoadShowTimeSelectViewController::displayTimeSelectButtons() {
    // Called only when m_data_roadShow is set.
    const auto& slots = m_data_roadShow->mtimePeriods;
    for (size_t i = 0; i < slots.size(); ++i) {
        auto slotView = BRVRoadShowTimeSelectButton::loadWithOwner(self());
        // A failed load or a null period skips that index without shifting the later slots, so the
        // grid keeps a hole there.
        if (!slotView || !slots[i])
            continue;
        int index = static_cast<int>(i);
        // Example: index 5 is column 1, row 1, which gives a frame at x 37+62=99 and y 135+62=197,
        // 62 by 62.
        slotView->setFrame({gridX + (index % gridColumns) * slotSize,
                            gridY + (index / gridColumns) * slotSize, slotSize, slotSize});
        showSlot(*slotView, *slots[i], index);
        // Inserted below the overlay, so the refused-slot tip covers the grid.
        insertBelowOverlay(slotView);
    }
}

void BRVRoadShowTimeSelectViewController::showSlot(BRVRoadShowTimeSelectButton& slotView,
                                                   const BRVTimePeriodData& slot, int index) {
    // The refused mark starts hidden and is shown only after the server answers no.
    if (slotView.m_label_tip)
        slotView.m_label_tip->setHidden(true);
    auto button = slotView.m_btn_time;
    if (!button)
        return;
    button->setTitle(slotTitle(slot.mtime), ui::StateNormal);
    button->setTag(slotTagBase + index);
    // A closed slot gets neither touches nor a target, and it takes the forbidden picture.
    button->setUserInteractionEnabled(slot.mcanReservate);
    if (slot.mcanReservate)
        button->addTarget(
            self(),
            ui::Control::Action::of<&BRVRoadShowTimeSelectViewController::onButtonActionTimeSelected>(
                "onButtonActionTimeSelected:"),
            ui::TouchUpInside);
    button->setBackgroundImage(
        ui::Image::named(slot.mcanReservate ? openSlotBackground : closedSlotBackground), ui::StateNormal);
}

std::shared_ptr<BRVTimePeriodData> BRVRoadShowTimeSelectViewController::slotAt(int tag) const {
    // Example: tag 12123 gives index 2. Out-of-range indices and missing data give null, and that
    // covers the -1 left when no slot is chosen.
    int index = tag - slotTagBase;
    if (!m_data_roadShow || index < 0 || static_cast<size_t>(index) >= m_data_roadShow->mtimePeriods.size())
        return nullptr;
    return m_data_roadShow->mtimePeriods[static_cast<size_t>(index)];
}

std::shared_ptr<BRVRoadShowTimeSelectButton> BRVRoadShowTimeSelectViewController::slotViewWithTag(int tag) {
    // The tag finds the button; the button's superview is the slot view when the cast holds.
    auto button = view()->viewWithTag(tag);
    return std::dynamic_pointer_cast<BRVRoadShowTimeSelectButton>(button ? button->superview() : nullptr);
}

void BRVRoadShowTimeSelectViewController::onButtonActionTimeSelected(std::shared_ptr<ui::Control> sender) {
    auto slot = sender ? slotAt(sender->tag()) : nullptr;
    if (!slot)
        return;
    // The new slot is selected before the former one is cleared. Tapping the same slot again
    // leaves it selected.
    if (auto slotView = std::dynamic_pointer_cast<BRVRoadShowTimeSelectButton>(sender->superview()))
        slotView->setM_bool_selected(true);
    if (m_int_lastTimeTag != -1 && m_int_lastTimeTag != sender->tag()) {
        if (auto former = slotViewWithTag(m_int_lastTimeTag))
            former->setM_bool_selected(false);
    }
    m_int_lastTimeTag = sender->tag();
    m_str_time = slot->mtime;
    // Written into the shared road-show object, which is passed on to the reservation form.
    m_data_roadShow->muserTimePeriod = m_str_time;
}

void BRVRoadShowTimeSelectViewController::onButtonActionNext(std::shared_ptr<ui::Control>) {
    // A visitor goes to the login with no tracking and no check.
    if (!BRVStatusUtility::isUserLogin())
        return Go2PageUtility::go2LoginViewController(self());
    BRVGAIHelper::trackClick_roadshow_nextStep();
    BRVInMobiHelper::trackClick_roadshow_nextStep();
    auto slot = slotAt(m_int_lastTimeTag);
    if (!slot) {
        BRVStatusUtility::showNotice("请选择预约时间");
        return;
    }
    // A slot the server refused earlier is flagged here, so Next stops with only a log line.
    if (!slot->mcanReservate) {
        core::Log::line("已被预约");
        return;
    }
    // Stays disabled until checkEnded; without this, repeated taps would start checks that
    // overlap.
    if (m_btn_next)
        m_btn_next->setEnabled(false);
    m_action_checkCanReservation->requestCheckCanReservation();
}

void BRVRoadShowTimeSelectViewController::checkEnded() {
    if (m_btn_next)
        m_btn_next->setEnabled(true);
}

core::Dictionary BRVRoadShowTimeSelectViewController::onRequestCheckCanReservationAction() {
    // Sends 0 as the roadshowID when there is no road-show data.
    return {{"time", m_str_time}, {"roadshowID", m_data_roadShow ? m_data_roadShow->mid : 0}};
}

void BRVRoadShowTimeSelectViewController::onResponseCheckCanReservationSuccess(bool canReserve) {
    // Enabled again first, as on the failure and no-network paths.
    checkEnded();
    auto slotView = slotViewWithTag(m_int_lastTimeTag);
    if (canReserve) {
        if (slotView && slotView->m_label_tip)
            slotView->m_label_tip->setHidden(true);
        Go2PageUtility::go2ReservationViewController(self(), m_data_roadShow);
        return;
    }
    if (m_control_tipBg)
        m_control_tipBg->setHidden(false);
    if (m_label_tip1)
        m_label_tip1->setHidden(false);
    if (slotView && slotView->m_label_tip)
        slotView->m_label_tip->setHidden(false);
    // The flag stops this slot from passing Next again, although its button still takes taps.
    if (auto slot = slotAt(m_int_lastTimeTag))
        slot->mcanReservate = false;
}

void BRVRoadShowTimeSelectViewController::onButtonActionHiddenControl(std::shared_ptr<ui::Control>) {
    // Hides only the tip overlay; the slot's mark stays shown.
    if (m_control_tipBg)
        m_control_tipBg->setHidden(true);
    if (m_label_tip1)
        m_label_tip1->setHidden(true);
}
