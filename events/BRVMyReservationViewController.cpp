/*
 * Shows the member's reservations as carousel pages and handles each page's calendar, share and
 * cancel buttons. viewDidLoad either wraps the route-supplied reservation as the only page or asks
 * the list action, whose answer fills m_arr_reservations and reloads the carousel. makePage tags
 * each page's buttons with its index above pageButtonTagBase, which pageIndexOf reads back. Share
 * and calendar first store the live page in m_int_currentIndex for the sheet and alert answers,
 * and cancel stores m_int_willCancleIndex for the cancel request and its success handling.
 * Calendar access is answered off the main loop and posted back to it.
 */
#include "events/BRVMyReservationViewController.h"

#include "events/BRVMyReservationView.h"
#include "events/BRVRoadShowListViewController.h"
#include "events/ReservationEvent.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/Routes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr const char* alertTitle = "温馨提示";
constexpr const char* okTitle = "确定";
constexpr const char* cancelTitle = "取消";
// The alerts put cancel at index 0 and the single added confirm button at 1, so only index 1 acts.
constexpr int confirmButtonIndex = 1;
// The share sheet lists its four destinations at 0 to 3, then its cancel button.
constexpr int shareSheetCancelIndex = 4;

// The screens below which back returns to the root of the stack.
std::array<std::string_view, 2> rootReturningScreens() {
    // Matched with the class registry's isKindOf in onButtonActionBack.
    return {BRVRoadShowListViewController::name, routes::personalCenter.screenClass};
}

// The notice shown after a cancel reply, keyed by the reply's Status; Success has its own message
// too.
constexpr std::array<std::pair<std::string_view, const char*>, 6> cancelMessages{{
    {"Success", "预约取消成功"},
    {"Finished", "路演结束，预约已被取消，请更新预约信息"},
    {"Unknown", "预约失败，请稍后再试"},
    {"NotFound", "此预约已不存在，请更新预约信息"},
    {"Cancelled", "您的预约已被取消，请更新预约信息"},
    {"RoadshowNotFound", "您的预约相关路演已不存在，请更新预约信息"},
}};
constexpr const char* cancelFailedMessage = "预约取消失败，请稍后再试";

// Linear search by status; any status not listed, including an empty one, falls back to the
// generic failure message.
const char* cancelMessageOf(const std::string& status) {
    auto found = std::ranges::find(cancelMessages, std::string_view(status),
                                   &std::pair<std::string_view, const char*>::first);
    return found == cancelMessages.end() ? cancelFailedMessage : found->second;
}

// shareType is one above the sheet index, so the first destination (index 0) is sent as 1 and the
// fourth as 4; the text puts the venue title and preferred look between the hash marks and ends
// with the share web address.
core::Dictionary shareContentOf(const BRVReservationData& reservation, int buttonIndex) {
    return {
        {"imageUrl", ""},
        {"content",
         "我刚用澜茜雅妆艺学院手机APP预约了#" + reservation.mvenueTitle + reservation.mpreferredLook +
             "#活动，可以体验明星彩妆师现场私人教学，好期待这个活动！姐妹们，名额有限，快去预约吧！http://" +
             BRVStatusUtility::getBRVShareWebURL()},
        {"shareType", std::to_string(buttonIndex + 1)}};
}

} // namespace

const ui::LayoutConnections& BRVMyReservationViewController::layoutConnections() const {
    using Screen = BRVMyReservationViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_view_noReservation", &Screen::m_view_noReservation)
                                  .outlet("m_view_myReservation", &Screen::m_view_myReservation)
                                  .outlet("m_pageControl", &Screen::m_pageControl)
                                  .action<&Screen::onButtonActionItem>("onButtonActionItem:");
    return table;
}

const EntryProperties& BRVMyReservationViewController::entryProperties() const {
    static const auto table =
        EntryProperties().property("m_data_reservation", &BRVMyReservationViewController::m_data_reservation);
    return table;
}

void BRVMyReservationViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    createBackButton();
    setCustomTitle("我的妆艺中心");
    setCustomBackButtonTitle("我的预约");
    // The carousel's data source and delegate are this screen, so numberOfItems, viewForItem and
    // the option callbacks below drive it.
    if (m_view_myReservation) {
        m_view_myReservation->setType(ui::CarouselType::Linear);
        m_view_myReservation->setBounces(false);
        m_view_myReservation->setFlingFactor(carouselFlingFactor);
        m_view_myReservation->setDataSource(selfAs<BRVMyReservationViewController>());
        m_view_myReservation->setDelegate(selfAs<BRVMyReservationViewController>());
    }
    if (m_pageControl) {
        // Zero pages until the list arrives; with hidesForSinglePage a single reservation shows no
        // dots.
        m_pageControl->setNumberOfPages(0);
        m_pageControl->setHidesForSinglePage(true);
    }
    m_action_list = makeAction<BRVReservationListAction>(*this);
    // A route-supplied reservation becomes the only page and no list request is sent.
    if (m_data_reservation) {
        m_arr_reservations = {m_data_reservation};
        if (m_view_myReservation)
            m_view_myReservation->reloadData();
    } else {
        m_action_list->requestReservationList();
    }
    m_action_cancelReservation = makeAction<BRVCancleReservationAction>(*this);
}

void BRVMyReservationViewController::createBackButton() {
    createBackButtonAt(0, 0);
}

void BRVMyReservationViewController::onButtonActionBack(std::shared_ptr<ui::Control>) {
    auto stack = navigationController();
    if (!stack)
        return;
    auto& registry = core::ClassRegistry::shared();
    // Scans every screen in the stack against both names; a match anywhere pops to the root,
    // otherwise one screen is popped.
    bool toRoot = std::ranges::any_of(stack->viewControllers(), [&](const auto& screen) {
        return std::ranges::any_of(rootReturningScreens(),
                                   [&](std::string_view name) { return registry.isKindOf(*screen, name); });
    });
    if (toRoot)
        stack->popToRootViewController(true);
    else
        stack->popViewController(true);
}

void BRVMyReservationViewController::onButtonActionItem(std::shared_ptr<ui::Control> sender) {
    // Only the control tagged roadShowButtonTag opens the road-show list; a null sender or any
    // other tag does nothing.
    if (!sender || sender->tag() != roadShowButtonTag)
        return;
    BRVGAIHelper::trackClick_myReservation_reservationM();
    BRVInMobiHelper::trackClick_myReservation_reservationM();
    Go2PageUtility::go2RoadShowListViewController(self());
}

std::optional<int>
BRVMyReservationViewController::pageIndexOf(const std::shared_ptr<ui::Control>& sender) const {
    // The tag minus pageButtonTagBase is the page: tag 690 gives page 2, kept only if at least
    // three reservations are loaded. A null sender yields -1 and is rejected.
    int index = sender ? sender->tag() - pageButtonTagBase : -1;
    if (index < 0 || index >= static_cast<int>(m_arr_reservations.size()))
        return std::nullopt;
    return index;
}

std::shared_ptr<BRVReservationData> BRVMyReservationViewController::reservationAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_arr_reservations.size()))
        return nullptr;
    return m_arr_reservations[static_cast<size_t>(index)];
}

bool BRVMyReservationViewController::chooseLivePage(const std::shared_ptr<ui::Control>& sender) {
    auto index = pageIndexOf(sender);
    if (!index)
        return false;
    m_int_currentIndex = *index;
    // pageIndexOf already bounds-checked the index, so the reservation is never null here; the
    // current index is set even when the page turns out expired.
    if (!BRVMyReservationView::isExpired(*reservationAt(*index)))
        return true;
    BRVStatusUtility::showNotice(expiredMessage);
    return false;
}

void BRVMyReservationViewController::onButtonActionSaveEvent(std::shared_ptr<ui::Control> sender) {
    if (!chooseLivePage(sender))
        return;
    // With this screen as delegate, confirming reaches clickedButtonAtIndex, where any confirmed
    // alert not tagged cancelAlertTag runs saveEvent.
    BRVStatusUtility::showAlert(alertTitle, "确定添加到日历吗？", selfAs<BRVMyReservationViewController>(),
                                cancelTitle, {okTitle});
}

void BRVMyReservationViewController::onButtonActionShare(std::shared_ptr<ui::Control> sender) {
    // Tracking runs before the expiry check, so taps on expired pages are counted too.
    BRVGAIHelper::trackClick_myReservation_shareToFriend();
    BRVInMobiHelper::trackClick_myReservation_shareToFriend();
    if (!chooseLivePage(sender))
        return;
    auto sheet = std::make_shared<ui::ActionSheet>(
        "分享到", selfAs<BRVMyReservationViewController>(), cancelTitle, std::nullopt,
        std::vector<std::string>{"新浪微博", "腾讯微博", "微信好友", "微信朋友圈"});
    sheet->showInView(view());
}

void BRVMyReservationViewController::onButtonActionCancleReservation(std::shared_ptr<ui::Control> sender) {
    auto index = pageIndexOf(sender);
    if (!index)
        return;
    // Read later by onRequestCancleReservationAction and cancelSucceeded, after the confirmation
    // and the server reply.
    m_int_willCancleIndex = *index;
    auto confirmation = std::make_shared<ui::AlertView>(
        alertTitle, "确定要取消预约吗？", selfAs<BRVMyReservationViewController>(), cancelTitle);
    confirmation->addButtonWithTitle(okTitle);
    confirmation->setTag(cancelAlertTag);
    confirmation->show();
}

void BRVMyReservationViewController::clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>& alert,
                                                          int index) {
    if (index != confirmButtonIndex)
        return;
    if (alert->tag() == cancelAlertTag)
        m_action_cancelReservation->requestCancleReservation();
    else
        saveEvent();
}

void BRVMyReservationViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
    core::Log::line(std::to_string(buttonIndex));
    auto reservation = reservationAt(m_int_currentIndex);
    // A stale current index with no reservation also stops here.
    if (buttonIndex == shareSheetCancelIndex || !reservation)
        return;
    Go2PageUtility::go2ShareReservationViewController(self(), reservation,
                                                      shareContentOf(*reservation, buttonIndex));
}

// The page's reservation is copied here, on the main loop; the store answers the access request on a thread
// of its own and the answer is handed back to the main loop.
void BRVMyReservationViewController::saveEvent() {
    BRVGAIHelper::trackClick_myReservation_addToCanlendar();
    BRVInMobiHelper::trackClick_myReservation_addToCanlendar();
    auto chosen = reservationAt(m_int_currentIndex);
    auto store = ShellLinks::current().eventStore();
    // A missing reservation or event store fails at once with the failure alert.
    if (!chosen || !store)
        return saveEventFail();
    std::weak_ptr<BRVMyReservationViewController> weak = selfAs<BRVMyReservationViewController>();
    store->requestAccessToEvents(
        [weak, reservation = *chosen](bool granted, std::optional<std::string> error) {
            core::MainLoop::main().post([weak, reservation, granted, error] {
                auto screen = weak.lock();
                // An error from the store ends silently; only a plain refusal shows the failure
                // message.
                if (!screen || error)
                    return;
                if (!granted)
                    return screen->showDirectAlert(calendarFailedMessage);
                screen->saveReservationEvent(reservation);
            });
        });
}

void BRVMyReservationViewController::saveReservationEvent(const BRVReservationData& reservation) {
    auto store = ShellLinks::current().eventStore();
    std::string error;
    // ReservationEvent::save fills error on failure, and that text is logged before the failure
    // alert.
    if (store && ReservationEvent::save(*store, reservation, &error))
        return saveEventSuccess();
    core::Log::line(error);
    saveEventFail();
}

void BRVMyReservationViewController::saveEventSuccess() {
    showDirectAlert("日历添加成功");
    core::Log::line("添加成功");
}

void BRVMyReservationViewController::saveEventFail() {
    showDirectAlert(calendarFailedMessage);
    core::Log::line("添加失败");
}

void BRVMyReservationViewController::showDirectAlert(const std::string& message, int tag) {
    // No delegate, so these plain alerts never reach clickedButtonAtIndex; the tag defaults to 0.
    auto shown =
        std::make_shared<ui::AlertView>(alertTitle, message, std::weak_ptr<ui::AlertViewDelegate>{}, okTitle);
    shown->setTag(tag);
    shown->show();
}

int BRVMyReservationViewController::numberOfItems(ui::Carousel&) {
    return static_cast<int>(m_arr_reservations.size());
}

double BRVMyReservationViewController::valueForOption(ui::Carousel&, ui::CarouselOption option,
                                                      double defaultValue) {
    // Only the visible-item count is overridden, to visiblePages; every other option keeps the
    // carousel's default.
    return option == ui::CarouselOption::VisibleItems ? visiblePages : defaultValue;
}

std::shared_ptr<ui::View> BRVMyReservationViewController::viewForItem(ui::Carousel&, int index,
                                                                      std::shared_ptr<ui::View>) {
    // The reuse view is ignored and a fresh page is loaded every time.
    return makePage(index);
}

std::shared_ptr<BRVMyReservationView> BRVMyReservationViewController::makePage(int index) {
    std::shared_ptr<BRVMyReservationView> page;
    // The layout may hold several top-level objects; the last BRVMyReservationView among them is
    // kept.
    for (auto& loaded : ui::Layout::load("BRVMyReservationView", self())) {
        if (auto found = std::dynamic_pointer_cast<BRVMyReservationView>(loaded)) {
            found->setClipsToBounds(true);
            page = std::move(found);
        }
    }
    auto reservation = reservationAt(index);
    // With no page in the layout or an index past the list, the page, possibly null, is returned
    // unfilled and its buttons unwired.
    if (!page || !reservation)
        return page;
    page->showReservation(*reservation);
    using Screen = BRVMyReservationViewController;
    auto [calendar, share, cancel] = page->actionButtons();
    const std::array<std::pair<std::shared_ptr<ui::Button>, ui::Control::Action>, 3> buttons{{
        {calendar, ui::Control::Action::of<&Screen::onButtonActionSaveEvent>("onButtonActionSaveEvent:")},
        {share, ui::Control::Action::of<&Screen::onButtonActionShare>("onButtonActionShare:")},
        {cancel, ui::Control::Action::of<&Screen::onButtonActionCancleReservation>(
                     "onButtonActionCancleReservation:")},
    }};
    for (auto const& [button, action] : buttons) {
        if (!button)
            continue;
        // Page 0's buttons get tag 688, page 1's 689, and so on; pageIndexOf subtracts the base to
        // find the page again.
        button->setTag(index + pageButtonTagBase);
        button->addTarget(self(), action, ui::TouchUpInside);
    }
    return page;
}

void BRVMyReservationViewController::carouselDidScroll(ui::Carousel& carousel) {
    if (m_pageControl)
        m_pageControl->setCurrentPage(carousel.currentItemIndex());
}

void BRVMyReservationViewController::onResponseReservationListSuccess(
    std::vector<std::shared_ptr<BRVReservationData>> reservations) {
    // Replaces the whole list; the dots are reset to the new count and back to the first page.
    m_arr_reservations = std::move(reservations);
    bool empty = m_arr_reservations.empty();
    if (m_view_myReservation) {
        m_view_myReservation->reloadData();
        // An empty list hides the carousel and shows the no-reservation view, and a non-empty one
        // does the reverse.
        m_view_myReservation->setHidden(empty);
    }
    if (m_view_noReservation)
        m_view_noReservation->setHidden(!empty);
    if (m_pageControl) {
        m_pageControl->setNumberOfPages(static_cast<int>(m_arr_reservations.size()));
        m_pageControl->setCurrentPage(0);
    }
}

core::Dictionary BRVMyReservationViewController::onRequestCancleReservationAction() {
    auto reservation = reservationAt(m_int_willCancleIndex);
    // An index no longer in the list sends reservationID 0.
    return {{"reservationID", reservation ? reservation->mid : 0}};
}

void BRVMyReservationViewController::onResponseCancleReservationSuccess(const core::Value& reply) {
    auto status = safeStringFromObject(reply["Status"]).description();
    // Success runs its side effects first; every status, Success included, then shows its notice
    // from cancelMessageOf.
    if (status == "Success")
        cancelSucceeded(reply);
    BRVStatusUtility::showNotice(cancelMessageOf(status));
}

void BRVMyReservationViewController::cancelSucceeded(const core::Value& reply) {
    BRVGAIHelper::trackClick_myReservation_cancleReservation();
    BRVInMobiHelper::trackClick_myReservation_cancleReservation();
    auto const& cancelled = reply["Reservation"];
    // The calendar title is rebuilt from the reply's venue and preferred look, and used with the
    // reservation id to find the event to remove.
    auto title = ReservationEvent::titleOf(safeStringFromObject(cancelled["Venue"]).description(),
                                           safeStringFromObject(cancelled["PreferredLook"]).description());
    auto reservation = reservationAt(m_int_willCancleIndex);
    if (reservation)
        BRVStatusUtility::removeCalendarEventByReservationID(ShellLinks::current().eventStore().get(),
                                                             reservation->mid, title);
    // In single-reservation mode the screen closes through the back logic; otherwise the list is
    // requested again, which rebuilds the pages.
    if (m_data_reservation)
        onButtonActionBack(nullptr);
    else
        m_action_list->requestReservationList();
}
