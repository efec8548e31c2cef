/*
 * Shows the fetched promotions as cards on a rotary carousel and serves as its data source and
 * delegate. viewDidLoad configures the carousel, creates the list action and sends the request.
 * The action takes its parameters from onRequestPromotionListAction and hands the list to
 * onResponsePromotionListSuccess, which stores it, sizes the page control and reloads the
 * carousel. Each card is loaded from its layout in makeCard, and its buttons are tagged with
 * cardButtonTagBase plus the card index, which the handlers subtract to find the promotion.
 * Scrolling updates the page control and shades the cards beside the current one.
 */
#include "events/BRVPromotionListViewController.h"

#include "events/BRVPromotionListCell.h"
#include "platform/core/Log.h"
#include "platform/ui/Layout.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIViewIXIExtensions.h"

#include <cstdlib>

namespace {

constexpr const char* screenTitle = "妆艺优惠";

// Builds the payload for the share screen: the promotion's image URL, a fixed message ending with
// the share web address, and the share target taken from the tapped button's tag.
core::Dictionary shareContentOf(const BRVPromotionData& promotion, int shareType) {
    return {
        {"imageUrl", BRVStatusUtility::createImgaeURLByStr(promotion.mimageUrl)},
        {"content", "跟澜茜雅妆艺学院APP学化妆，还能立刻看到各种新优惠！彩妆礼品来就送，先到先得啊！姐妹们，"
                    "快点下载，一起学妆艺，享优惠！ http://" +
                        BRVStatusUtility::getBRVShareWebURL()},
        {"shareType", shareType}};
}

} // namespace

// Binds the carousel, page control and share menu, and routes the layout's share buttons to
// onButtonActionToShareView.
const ui::LayoutConnections& BRVPromotionListViewController::layoutConnections() const {
    using Screen = BRVPromotionListViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_iCarousel", &Screen::m_iCarousel)
                                  .outlet("m_pageControl", &Screen::m_pageControl)
                                  .outlet("m_view_shareType", &Screen::m_view_shareType)
                                  .action<&Screen::onButtonActionToShareView>("onButtonActionToShareView:");
    return table;
}

// Lets the opener set m_str_storeID by name. Store mode is read in viewDidLoad, so the value must
// be set before then to take effect.
const EntryProperties& BRVPromotionListViewController::entryProperties() const {
    static const auto table =
        EntryProperties().property("m_str_storeID", &BRVPromotionListViewController::m_str_storeID);
    return table;
}

bool BRVPromotionListViewController::isStoreMode() const {
    return !m_str_storeID.empty();
}

void BRVPromotionListViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    if (m_iCarousel) {
        m_iCarousel->setType(ui::CarouselType::Rotary);
        m_iCarousel->setFlingFactor(carouselFlingFactor);
        // Data source and delegate are set before any data exists, so numberOfItems reports 0
        // until the response arrives.
        m_iCarousel->setDataSource(selfAs<BRVPromotionListViewController>());
        m_iCarousel->setDelegate(selfAs<BRVPromotionListViewController>());
    }
    // The action is created before the request that uses it.
    m_action_promotionList = makeAction<BRVPromotionListAction>(*this);
    if (m_pageControl)
        m_pageControl->setNumberOfPages(0);
    if (isStoreMode())
        createBackButton();
    // Store mode only passes true here; the store ID itself goes into the parameters from
    // onRequestPromotionListAction.
    m_action_promotionList->requestPromotionListWithStoreType(isStoreMode());
    BRVGAIHelper::trackClick_promotion_impression();
    BRVInMobiHelper::trackClick_promotion_impression();
}

void BRVPromotionListViewController::createBackButton() {
    // The base class's back strip is created first and then moved beneath the share menu, so the
    // menu draws over it when it drops. Without the share menu outlet, the strip stays where it
    // was added.
    createBackButtonAt(0, 4);
    auto strip = view()->viewWithTag(backButtonTag);
    if (strip && m_view_shareType)
        view()->insertSubviewBelow(strip, m_view_shareType);
}

void BRVPromotionListViewController::rightDrawerButtonPress(std::shared_ptr<ui::Control>) {
    displayShareTypeMenuView();
}

void BRVPromotionListViewController::displayShareTypeMenuView() {
    // Each call toggles the menu: open animates its height to shareMenuOpenHeight (163) and closed
    // animates it to 0, both over shareMenuSlideSeconds. The lambda captures a shared_ptr copy of
    // the menu view.
    m_bool_isShow = !m_bool_isShow;
    auto menu = m_view_shareType;
    double height = m_bool_isShow ? shareMenuOpenHeight : 0;
    ui::View::animate(shareMenuSlideSeconds,
                      [menu, height] { UIViewIXIExtensions::setFrameHeight(menu, height); });
}

std::shared_ptr<BRVPromotionData> BRVPromotionListViewController::promotionAt(int index) const {
    // Any index outside the list returns null, including the -1 the handlers pass when the sender
    // or carousel is missing.
    if (index < 0 || index >= static_cast<int>(m_arr_promotionList.size()))
        return nullptr;
    return m_arr_promotionList[static_cast<size_t>(index)];
}

void BRVPromotionListViewController::onButtonActionLocalShop(std::shared_ptr<ui::Control> sender) {
    // Tracking runs before the lookup, so it is recorded even when the tap resolves to no
    // promotion.
    BRVGAIHelper::trackClick_storeList();
    BRVInMobiHelper::trackClick_storeList();
    // With a tag of 1002 and a base of 1000, this gives promotion 2. A null sender maps to -1, so
    // nothing opens.
    auto promotion = promotionAt(sender ? sender->tag() - cardButtonTagBase : -1);
    if (!promotion)
        return;
    core::Log::line("BRVPromotionData------" + std::to_string(promotion->mid));
    Go2PageUtility::go2ShopSearchListViewController(self(), std::to_string(promotion->mid));
}

void BRVPromotionListViewController::onButtonActionTmall(std::shared_ptr<ui::Control>) {}

void BRVPromotionListViewController::onButtonActionToShareView(std::shared_ptr<ui::Control> sender) {
    // Shares the promotion of the centred card, not of any particular button. The sender's tag
    // selects only the share target.
    auto promotion = promotionAt(m_iCarousel ? m_iCarousel->currentItemIndex() : -1);
    if (!promotion || !sender)
        return;
    Go2PageUtility::go2SharePromotionViewController(self(), promotion,
                                                    shareContentOf(*promotion, sender->tag()));
}

int BRVPromotionListViewController::numberOfItems(ui::Carousel&) {
    return static_cast<int>(m_arr_promotionList.size());
}

double BRVPromotionListViewController::valueForOption(ui::Carousel&, ui::CarouselOption option,
                                                      double defaultValue) {
    // Wrap returns 1 so the last card leads on to the first, with 3 cards visible and 4 ring
    // slots. Every other option keeps the carousel's default.
    switch (option) {
    case ui::CarouselOption::Wrap:
        return 1;
    case ui::CarouselOption::VisibleItems:
        return visibleCards;
    case ui::CarouselOption::Count:
        return ringSlots;
    default:
        return defaultValue;
    }
}

std::shared_ptr<ui::View> BRVPromotionListViewController::viewForItem(ui::Carousel&, int index,
                                                                      std::shared_ptr<ui::View>) {
    // The reuse view is ignored, so every item gets a freshly loaded card.
    return makeCard(index);
}

std::shared_ptr<BRVPromotionListCell> BRVPromotionListViewController::makeCard(int index) {
    std::shared_ptr<BRVPromotionListCell> card;
    // If the layout yields several cells, the last one wins. If it yields none, null goes back to
    // the carousel.
    for (auto& loaded : ui::Layout::load("BRVPromotionListCell", self())) {
        if (auto found = std::dynamic_pointer_cast<BRVPromotionListCell>(loaded)) {
            found->setClipsToBounds(true);
            found->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            card = std::move(found);
        }
    }
    auto promotion = promotionAt(index);
    // A card with no matching promotion is returned blank, with no buttons wired.
    if (!card || !promotion)
        return card;
    card->showPromotion(*promotion);
    using Screen = BRVPromotionListViewController;
    const std::pair<std::shared_ptr<ui::Button>, ui::Control::Action> buttons[] = {
        {card->localShopButton(),
         ui::Control::Action::of<&Screen::onButtonActionLocalShop>("onButtonActionLocalShop:")},
        {card->tmallButton(), ui::Control::Action::of<&Screen::onButtonActionTmall>("onButtonActionTmall:")},
    };
    for (auto const& [button, action] : buttons) {
        if (!button)
            continue;
        // Card 0's buttons get tag 1000 and card 3's get 1003; onButtonActionLocalShop subtracts
        // the base to recover the index.
        button->setTag(index + cardButtonTagBase);
        button->addTarget(self(), action, ui::TouchUpInside);
    }
    return card;
}

std::shared_ptr<BRVPromotionListCell> BRVPromotionListViewController::cardAt(int index) const {
    // Null when there is no carousel or the carousel does not hold a matching cell at that index.
    return m_iCarousel ? std::dynamic_pointer_cast<BRVPromotionListCell>(m_iCarousel->itemViewAtIndex(index))
                       : nullptr;
}

void BRVPromotionListViewController::carouselDidScroll(ui::Carousel& carousel) {
    int current = carousel.currentItemIndex();
    if (m_pageControl)
        m_pageControl->setCurrentPage(current);
    shadeAroundCurrentCard(current);
}

void BRVPromotionListViewController::shadeAroundCurrentCard(int current) {
    // Only the current card is unshaded, and with fewer than two items nothing else changes.
    auto card = cardAt(current);
    if (!card)
        return;
    card->setShaded(false);
    int count = numberOfItems(*m_iCarousel);
    if (count < 2)
        return;
    // Adding count before subtracting keeps the left index non-negative. With 5 items and current
    // 0, cards 4 and 1 are shaded. With 2 items, both neighbours are the same card. Cards farther
    // away are not touched here.
    for (int neighbour : {(current + count - 1) % count, (current + 1) % count}) {
        if (auto shaded = cardAt(neighbour))
            shaded->setShaded(true);
    }
}

core::Dictionary BRVPromotionListViewController::onRequestPromotionListAction() {
    // All-promotions mode sends no parameters. Store mode sends storeID as an integer, and atoi
    // turns non-numeric text into 0.
    if (!isStoreMode())
        return {};
    return {{"storeID", std::atoi(m_str_storeID.c_str())}};
}

void BRVPromotionListViewController::onResponsePromotionListSuccess(
    std::vector<std::shared_ptr<BRVPromotionData>> promotions) {
    // The whole list is replaced before the page control and carousel are refreshed, so
    // numberOfItems and viewForItem see the new data.
    m_arr_promotionList = std::move(promotions);
    if (m_pageControl)
        m_pageControl->setNumberOfPages(static_cast<int>(m_arr_promotionList.size()));
    if (m_iCarousel)
        m_iCarousel->reloadData();
    // The share button is added only when at least one promotion arrived.
    if (!m_arr_promotionList.empty())
        createRightMenuButton("common_btn_share");
}
