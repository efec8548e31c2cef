/*
 * Runs the home carousel of recommended looks plus one trailing blank item for the search, with a
 * page-control dot for each item. viewDidLoad wires the carousel and asks for the recommendations.
 * Their reply fills m_arr_looks, sizes the dots and may add a badge counting new looks. Scrolling
 * restyles the centre cell and its neighbours and lets the over-scroll opener reach the search
 * screen. A like button sends a like request, and its reply updates that look's count and cell.
 * Item i, dot i and look i share one index, and index lookCount() is the blank item.
 */
#include "looks/BRVNewCosmeticViewController.h"

#include "looks/BRVNewCosmeticCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NavigationController.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

namespace {

// Used both as the visible title and as the screen name.
const char* const screenTitle = "最新妆艺";
// Frame of the new-look count badge, placed in the navigation controller's view.
const ui::Rect badgeFrame{5, 15, 46, 42};
// Size of the blank trailing item that stands for the search.
const ui::Rect blankItemFrame{0, 0, 320, 244};
// Passed to the carousel's setFlingFactor in initiCarouselView.
constexpr double flingFactor = 0.1;

} // namespace

// Binds layout outlet names to members; the static table is built once and shared by every
// instance.
const ui::LayoutConnections& BRVNewCosmeticViewController::layoutConnections() const {
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_icarousel", &BRVNewCosmeticViewController::m_icarousel)
                                  .outlet("m_pageControl", &BRVNewCosmeticViewController::m_pageControl)
                                  .outlet("m_label_day", &BRVNewCosmeticViewController::m_label_day)
                                  .outlet("m_label_month", &BRVNewCosmeticViewController::m_label_month);
    return table;
}

void BRVNewCosmeticViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    // The carousel is reloaded at once, so before any reply it shows only the blank search item.
    if (m_icarousel) {
        m_icarousel->setDataSource(selfAs<BRVNewCosmeticViewController>());
        m_icarousel->setDelegate(selfAs<BRVNewCosmeticViewController>());
        m_icarousel->reloadData();
    }
    // The recommendations reply arrives in onResponseGetRecommendsDataSuccess.
    m_action_getRecommends = makeAction<BRVGetRecommendsAction>(*this);
    m_action_getRecommends->requestGetRecommendsData();
    createRightMenuButton("navBar_btn_search");
    m_action_looklike = makeAction<BRVLooksLikeAction>(*this);
    // No dots until the first reply; initiCarouselView then sets the real count.
    if (m_pageControl)
        m_pageControl->setNumberOfPages(0);
}

void BRVNewCosmeticViewController::viewWillAppear(bool animated) {
    BRVBaseViewController::viewWillAppear(animated);
    // Runs on every appearance, not only at load.
    m_overScroll.arm();
}

void BRVNewCosmeticViewController::rightDrawerButtonPress(std::shared_ptr<ui::Control>) {
    Go2PageUtility::go2NewCosmeticSearchViewController(self());
}

// Zero until the first reply stores a list, so until then the carousel holds just the blank item.
int BRVNewCosmeticViewController::lookCount() const {
    return m_arr_looks ? static_cast<int>(m_arr_looks->size()) : 0;
}

// Returns null for any index outside the looks, including lookCount() itself, the blank search
// item; callers rely on that to ignore it.
std::shared_ptr<BRVLookData> BRVNewCosmeticViewController::lookAt(int index) const {
    if (index < 0 || index >= lookCount())
        return nullptr;
    return (*m_arr_looks)[static_cast<size_t>(index)];
}

void BRVNewCosmeticViewController::onResponseGetRecommendsDataSuccess(
    const std::vector<std::shared_ptr<BRVLookData>>& looks) {
    m_arr_looks = looks;
    if (m_icarousel)
        m_icarousel->reloadData();
    // initiCarouselView reloads the carousel again after setting its type and options, so the
    // reload just above is not the last.
    initiCarouselView();
    // The count is stored in the common params before createNewLookNumberView, which reads it back
    // from there, and it is taken before this reply is saved below.
    BRVDataInterface::setCommonParam(newLookCountKey, BRVStatusUtility::receiveNewLookLikeDataNumber(looks));
    // A badge is added only when the count is positive; each such reply adds one more badge view.
    if (BRVDataInterface::commonParam(newLookCountKey).intValue() > 0)
        createNewLookNumberView();
    BRVStatusUtility::saveNewLookLikeDataArray(looks);
}

// Example: with 5 looks there are 6 dots, and the last one shows the search image through
// BRVNewCosmeticPageControl.
void BRVNewCosmeticViewController::initiCarouselView() {
    if (!m_icarousel)
        return;
    m_icarousel->setType(ui::CarouselType::Cylinder);
    if (m_pageControl)
        m_pageControl->setNumberOfPages(lookCount() + 1);
    m_icarousel->setBounces(false);
    m_icarousel->setFlingFactor(flingFactor);
    m_icarousel->reloadData();
}

void BRVNewCosmeticViewController::createNewLookNumberView() {
    auto navigation = navigationController();
    if (!navigation)
        return;
    // A button is used only for its background image and title; interaction is turned off so taps
    // reach the navigation bar beneath it.
    auto badge = std::make_shared<ui::Button>(badgeFrame);
    badge->setBackgroundColor(ui::Color::clear());
    badge->setBackgroundImage(ui::Image::named("common_notification_tag"), ui::StateNormal);
    badge->titleLabel()->setFont({"Arial-ItalicMT", 13});
    badge->setTitleColor(BRVStatusUtility::getTextColor_B8B8B8(), ui::StateNormal);
    badge->setTitleEdgeInsets({2, -4, 0, 0});
    badge->setTitle(std::to_string(BRVDataInterface::commonParam(newLookCountKey).intValue()),
                    ui::StateNormal);
    badge->setUserInteractionEnabled(false);
    navigation->view()->addSubview(badge);
}

// One item per look plus the blank search item, so 5 looks give 6 items.
int BRVNewCosmeticViewController::numberOfItems(ui::Carousel&) {
    return lookCount() + 1;
}

double BRVNewCosmeticViewController::valueForOption(ui::Carousel&, ui::CarouselOption option,
                                                    double defaultValue) {
    switch (option) {
    case ui::CarouselOption::Wrap:
        // Wrap is reported as 1 or 0 from m_bool_wrap.
        return m_bool_wrap ? 1 : 0;
    case ui::CarouselOption::VisibleItems:
        return visibleItemCount;
    default:
        return defaultValue;
    }
}

// The reusable view passed in is ignored, so each item gets a fresh view.
std::shared_ptr<ui::View> BRVNewCosmeticViewController::viewForItem(ui::Carousel&, int index,
                                                                    std::shared_ptr<ui::View>) {
    // Index lookCount() and above get a transparent blank view the size of a look item.
    if (index >= lookCount()) {
        auto blank = std::make_shared<ui::View>(blankItemFrame);
        blank->setBackgroundColor(ui::Color::clear());
        return blank;
    }
    return makeLookCell(index);
}

// The layout may hold several top-level views; the last BRVNewCosmeticCell among them is kept, and
// null is returned if there is none. This is only called for indexes below lookCount(), so lookAt
// cannot return null here.
std::shared_ptr<BRVNewCosmeticCell> BRVNewCosmeticViewController::makeLookCell(int index) {
    std::shared_ptr<BRVNewCosmeticCell> cell;
    for (auto& view : ui::Layout::load("BRVNewCosmeticCell", self())) {
        if (auto found = std::dynamic_pointer_cast<BRVNewCosmeticCell>(view))
            cell = std::move(found);
    }
    if (!cell)
        return nullptr;
    cell->setClipsToBounds(true);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->showLook(*lookAt(index), index);
    // onButtonActionLikeIt recovers the look from this button's tag minus
    // BRVNewCosmeticCell::likeButtonTagBase.
    if (auto like = cell->likeButton())
        like->addTarget(self(),
                        ui::Control::Action::of<&BRVNewCosmeticViewController::onButtonActionLikeIt>(
                            "onButtonActionLikeIt:"),
                        ui::TouchUpInside);
    cell->addSoftShadows();
    return cell;
}

// Null when there is no carousel, when the item is not loaded, or for the blank item, whose view
// is not a look cell.
std::shared_ptr<BRVNewCosmeticCell> BRVNewCosmeticViewController::cellAt(int index) const {
    return m_icarousel ? std::dynamic_pointer_cast<BRVNewCosmeticCell>(m_icarousel->itemViewAtIndex(index))
                       : nullptr;
}

void BRVNewCosmeticViewController::carouselDidScroll(ui::Carousel& carousel) {
    // On each scroll event the restyling runs before the over-scroll check.
    dressItemsAroundCentre();
    m_overScroll.carouselDidScroll(carousel, lookCount(),
                                   [this] { Go2PageUtility::go2NewCosmeticSearchViewController(self()); });
}

void BRVNewCosmeticViewController::dressItemsAroundCentre() {
    if (!m_icarousel)
        return;
    // The dot follows the centre item, so centring the blank item selects the search dot.
    int centre = m_icarousel->currentItemIndex();
    if (m_pageControl)
        m_pageControl->setCurrentPage(centre);
    int count = lookCount();
    // Example with 5 looks: at centre 5, the blank item, nothing is restyled. At centre 4, cells 4
    // and 3 are styled, with no right neighbour since 4 > 5 - 2. At centre 0, only cells 0 and 1
    // are styled.
    auto centreCell = centre <= count - 1 ? cellAt(centre) : nullptr;
    if (!centreCell)
        return;
    centreCell->dressAsCentre();
    if (centre >= 1) {
        if (auto left = cellAt(centre - 1))
            left->dressAsLeftNeighbour();
    }
    if (centre <= count - 2) {
        if (auto right = cellAt(centre + 1))
            right->dressAsRightNeighbour();
    }
}

// The blank item has no look, so selecting it does nothing.
void BRVNewCosmeticViewController::didSelectItem(ui::Carousel&, int index) {
    auto look = lookAt(index);
    if (!look)
        return;
    Go2PageUtility::go2CosmeticDetailViewController(self(), look->lookID());
}

// Taps are ignored before the like action exists, or from a button whose tag maps to no look.
void BRVNewCosmeticViewController::onButtonActionLikeIt(std::shared_ptr<ui::Control> sender) {
    if (!sender || !m_action_looklike)
        return;
    int tag = sender->tag();
    auto look = lookAt(tag - BRVNewCosmeticCell::likeButtonTagBase);
    if (!look)
        return;
    // Kept for onRequestLooksLikeAction, which sends it as the lookID parameter.
    m_str_lookID = look->mid;
    // The tag itself is passed on; the reply's LookTag is turned back into an index the same way.
    m_action_looklike->requestLooksLikeIt(tag);
    BRVGAIHelper::trackClick_lookLike();
    BRVInMobiHelper::trackClick_lookLike();
}

core::Dictionary BRVNewCosmeticViewController::onRequestLooksLikeAction() {
    return {{"lookID", m_str_lookID}};
}

void BRVNewCosmeticViewController::onResponseLooksLikeSuccess(const core::Dictionary& counts) {
    // Example: a LookTag of likeButtonTagBase + 2 updates look 2.
    int index = counts["LookTag"].intValue() - BRVNewCosmeticCell::likeButtonTagBase;
    auto look = lookAt(index);
    if (!look)
        return;
    int hadFavorited = counts["HadFavorited"].intValue();
    look->mlikes = counts["Likes"].intValue();
    if (m_icarousel) {
        // viewForItem gives the reloaded item a fresh, unstyled cell, so the centre and its
        // neighbours are dressed again.
        m_icarousel->reloadItemAtIndex(index, false);
        dressItemsAroundCentre();
    }
    // The notice shows when the server reports 1, or when it reports 0 and the look is not among
    // the locally saved liked looks.
    if (hadFavorited == 1 || (hadFavorited == 0 && !BRVStatusUtility::isHasLookLikeData(look)))
        BRVStatusUtility::showNotice("收藏成功");
    // Likes made while logged out are kept locally.
    if (!BRVStatusUtility::isUserLogin())
        BRVStatusUtility::saveLookLikeData(look);
}
