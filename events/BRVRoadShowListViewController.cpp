/*
 * Runs the road-show list that is based on the device's position. A PositionFix is driven by this
 * screen's load, appear and disappear calls, and once it has a fix it requests the list, sending
 * its latitude and longitude. The reply fills the inherited table and scrolls to the central road
 * show. If the current city has no road show, a tip slides in and pushes the table down. Closing
 * the tip stores a common parameter that keeps it from showing again. The help and reserve buttons
 * record tracking before they navigate.
 */
#include "events/BRVRoadShowListViewController.h"

#include "events/PositionChecks.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIViewIXIExtensions.h"

namespace {

namespace frame = UIViewIXIExtensions;

// Used both as the bar title and as the screen name.
constexpr const char* screenTitle = "预约学妆艺";
constexpr double tipAnimationSeconds = 0.2;
// The table may grow back only while it is at least this much shorter than the space below y 150.
constexpr double tableSlack = 20;
constexpr double tipSpaceAboveTable = 170;

// True only when the stored parameter is text equal to tipClosedValue; a missing or non-text value
// counts as not closed.
bool tipWasClosed() {
    auto flag =
        safeStringFromObject(BRVDataInterface::commonParam(BRVRoadShowListViewController::tipClosedKey));
    return flag.text() && *flag.text() == BRVRoadShowListViewController::tipClosedValue;
}

} // namespace

const ui::LayoutConnections& BRVRoadShowListViewController::layoutConnections() const {
    using Screen = BRVRoadShowListViewController;
    // Extends the base table's connections, so the base screen's outlets and actions stay wired.
    static const auto table = ui::LayoutConnections(RoadShowTableScreen::layoutConnections())
                                  .outlet("m_view_noLocationRoadshow", &Screen::m_view_noLocationRoadshow)
                                  .action<&Screen::onButtonActionHelp>("onButtonActionHelp:")
                                  .action<&Screen::onButtonActionCloseTip>("onButtonActionCloseTip:");
    return table;
}

void BRVRoadShowListViewController::viewDidLoad() {
    RoadShowTableScreen::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    createBackButton();
    setCustomBackButtonTitle("路演站点");
    createRightMenuButton("navBar_btn_search");
    // The fix is told of the load here, before any appearance calls reach it.
    m_positionFix->viewDidLoad();
    BRVGAIHelper::trackImpression_roadshow();
    BRVInMobiHelper::trackImpression_roadshow();
}

// The list the first fix brought stays on later appearances.
void BRVRoadShowListViewController::viewWillAppear(bool animated) {
    RoadShowTableScreen::viewWillAppear(animated);
    m_positionFix->viewWillAppear();
}

void BRVRoadShowListViewController::viewWillDisappear(bool animated) {
    RoadShowTableScreen::viewWillDisappear(animated);
    m_positionFix->viewWillDisappear();
}

void BRVRoadShowListViewController::requestRoadShows() {
    // Each request makes a fresh action, which replaces the one held before.
    m_action_roadShow = makeAction<BRVRoadShowListAction>(*this);
    m_action_roadShow->requestRoadShowListWithCity(false);
}

core::Dictionary BRVRoadShowListViewController::onRequestRoadShowListAction() {
    // The request body is read from the fix at the time the action asks for it.
    return {{"latitude", m_positionFix->latitude()}, {"longitude", m_positionFix->longitude()}};
}

void BRVRoadShowListViewController::onResponseRoadShowListSuccess(std::shared_ptr<BRVRoadshowPageData> page) {
    // A null page leaves the list and the tip as they were.
    if (!page)
        return;
    m_arr_roadShow = page->mroadshowArray;
    if (m_tableView)
        m_tableView->reloadData();
    // The tip is only ever shown from here. A page whose city does have a road show leaves an
    // earlier tip in place.
    if (!page->mcurrentCityHasRoadshow)
        displayNoLocationView(true);
    scrollToCentralRoadShow(*page);
}

void BRVRoadShowListViewController::scrollToCentralRoadShow(const BRVRoadshowPageData& page) {
    // Gives -1 when the central road show's id is not in the list, and then no scroll happens.
    auto row = BRVStatusUtility::getLocalRoadShowDataIndexFromArray(m_arr_roadShow, page.mcentralRoadshowID);
    if (row == -1 || !m_tableView)
        return;
    // The scroll is animated only when the city has a road show; otherwise it jumps straight to
    // the row.
    m_tableView->scrollToRow({0, static_cast<int>(row)}, ui::TableViewScrollPosition::Middle,
                             page.mcurrentCityHasRoadshow);
}

void BRVRoadShowListViewController::displayNoLocationView(bool show) {
    // Checked first, so once the flag is stored neither showing nor hiding does anything.
    if (tipWasClosed())
        return;
    if (m_view_noLocationRoadshow)
        m_view_noLocationRoadshow->setHidden(!show);
    // The completion captures copies of the table, the view and the tip height.
    auto table = m_tableView;
    auto content = view();
    double tipHeight = frame::frameHeight(m_view_noLocationRoadshow);
    ui::View::animate(
        tipAnimationSeconds, [&] { frame::setFrameY(table, show ? tableYBelowTip : tableY); },
        [table, content, tipHeight, show](bool) {
            double height = frame::frameHeight(table);
            double viewHeight = frame::frameHeight(content);
            // Example: the view is 600 tall and the table 460. On show, 460 > 600-170=430, so the
            // table shrinks by the tip height. On hide, with the table at 420 and the tip 30 tall,
            // 420+20 ≤ 600-150=450, so the table grows back to 450.
            if (show && height > viewHeight - tipSpaceAboveTable)
                frame::setFrameHeight(table, height - tipHeight);
            else if (!show && height + tableSlack <= viewHeight - tableY)
                frame::setFrameHeight(table, height + tipHeight);
        });
}

// The order matters here: hide the tip, run the move back, then store the flag. Storing the flag
// first would make displayNoLocationView return early and leave the table sitting below an empty
// gap.
void BRVRoadShowListViewController::onButtonActionCloseTip(std::shared_ptr<ui::Control>) {
    if (m_view_noLocationRoadshow)
        m_view_noLocationRoadshow->setHidden(true);
    displayNoLocationView(false);
    BRVDataInterface::setCommonParam(tipClosedKey, tipClosedValue);
}

void BRVRoadShowListViewController::onButtonActionBack(std::shared_ptr<ui::Control>) {
    // Back opens the drawer instead of popping the screen.
    ShellLinks::current().toggleDrawer(true, {});
}

void BRVRoadShowListViewController::rightDrawerButtonPress(std::shared_ptr<ui::Control>) {
    Go2PageUtility::go2CityListViewController(self(), false);
}

void BRVRoadShowListViewController::onButtonActionHelp(std::shared_ptr<ui::Control>) {
    BRVGAIHelper::trackClick_roadshow_question();
    BRVInMobiHelper::trackClick_roadshow_question();
    Go2PageUtility::go2RoadShowHelpViewController(self());
}

void BRVRoadShowListViewController::onButtonActionRoadShowActive(std::shared_ptr<ui::Control> sender) {
    // Only a button whose row maps to a road show is tracked and passed to the base handler; any
    // other tap does nothing.
    if (!sender || !roadShowOfButton(*sender))
        return;
    BRVGAIHelper::trackClick_roadshow_reserve();
    BRVInMobiHelper::trackClick_roadshow_reserve();
    RoadShowTableScreen::onButtonActionRoadShowActive(sender);
}
