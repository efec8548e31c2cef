/*
 * Fills two carousels from one list of liked looks: the upper one shows places 0, 2, 4… and the
 * lower one places 1, 3, 5…. When the view loads, a signed-in member's locally stored likes are
 * first sent to the server and cleared once that succeeds; the server favourites are then fetched.
 * A visitor's local likes are instead fetched fresh from the server by ID. Each reply goes through
 * showLooks, which replaces the list, reloads both carousels and may start them on their second
 * item. A visitor with no local likes, or a failed favourites fetch, gets the no-likes label
 * instead of the carousels.
 */
#include "looks/BRVLikeViewController.h"

#include "looks/BRVNewCosmeticListCell.h"
#include "platform/ui/ImageView.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIViewIXIExtensions.h"

namespace {

const char* const screenTitle = "收藏";
const ui::Rect titleViewFrame{0, 0, 200, 33};
const ui::Rect heartFrame{0, 15, 21, 19};

} // namespace

const ui::LayoutConnections& BRVLikeViewController::layoutConnections() const {
    using Screen = BRVLikeViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_iCarousel_top", &Screen::m_iCarousel_top)
                                  .outlet("m_iCarousel_bottom", &Screen::m_iCarousel_bottom)
                                  .outlet("m_label_noLikes", &Screen::m_label_noLikes);
    return table;
}

void BRVLikeViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    // The same text serves as the visible title and as the screen name.
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    initiCarouselView();
    // The login state is read only here, once, when the view loads.
    if (BRVStatusUtility::isUserLogin())
        loadMemberFavourites();
    else
        loadVisitorLikes();
}

// The local likes go to the member's favourites first, when there are any.
void BRVLikeViewController::loadMemberFavourites() {
    // The favourites action is made even when local likes exist, because the set-favourites
    // success handler uses it for the follow-up fetch; without it that fetch would be skipped.
    m_action_getFavorites = makeAction<BRVGetFavoritesAction>(*this);
    m_arr_likes = BRVStatusUtility::loadLookLikeData();
    // With no local likes there is nothing to hand over, so the favourites are fetched at once.
    if (m_arr_likes.empty()) {
        m_action_getFavorites->requestGetFavorites();
        return;
    }
    // The set request reads its look IDs through onRequestSetMyFavoritesAction, so the local likes
    // must still be stored when it is sent.
    m_action_setMyFav = makeAction<BRVSetMyFavoritesAction>(*this);
    m_action_setMyFav->requestSetMyFavorites();
}

void BRVLikeViewController::loadVisitorLikes() {
    m_arr_likes = BRVStatusUtility::loadLookLikeData();
    // The label is shown before any request, and a visitor with no local likes never reaches the
    // server.
    showNoLikes(m_arr_likes.empty());
    if (m_arr_likes.empty())
        return;
    m_action_getLooks = makeAction<BRVGetLooksByIDAction>(*this);
    m_action_getLooks->requestGetLooksByIDs();
}

void BRVLikeViewController::createNavBar() {
    auto titleView = std::make_shared<ui::View>(titleViewFrame);
    titleView->setBackgroundColor(ui::Color::clear());
    auto heart = std::make_shared<ui::ImageView>(ui::Image::named("menu_heart"));
    heart->setFrame(heartFrame);
    // The heart's frame is set first, so centring uses its final width; it lands at x = 100 in the
    // 200-wide title view.
    UIViewIXIExtensions::setCenterX(heart, titleViewFrame.width() / 2);
    titleView->addSubview(heart);
    navigationItem()->setTitleView(titleView);
}

void BRVLikeViewController::initiCarouselView() {
    // Either outlet may be missing from the layout; a missing one is skipped here and in every
    // other loop over the pair.
    for (const auto& carousel : {m_iCarousel_top, m_iCarousel_bottom}) {
        if (!carousel)
            continue;
        carousel->setType(ui::CarouselType::Linear);
        carousel->setBounces(false);
        // Both carousels share this controller as data source and delegate; the callbacks tell
        // them apart by comparing the carousel's address with m_iCarousel_top.
        carousel->setDataSource(selfAs<BRVLikeViewController>());
        carousel->setDelegate(selfAs<BRVLikeViewController>());
        carousel->reloadData();
    }
}

void BRVLikeViewController::showNoLikes(bool noLikes) {
    for (const auto& carousel : {m_iCarousel_top, m_iCarousel_bottom}) {
        if (carousel)
            carousel->setHidden(noLikes);
    }
    if (m_label_noLikes)
        m_label_noLikes->setHidden(!noLikes);
}

core::Dictionary BRVLikeViewController::onRequestSetMyFavoritesAction() {
    // The IDs come from the stored local likes, so this request must go out before
    // clearLookLikeData runs in the success handler.
    return {{"looksID", BRVStatusUtility::createLikedLookIDStr()}};
}

// The server holds the local likes now: they leave this phone, and the favourites show them.
void BRVLikeViewController::onResponseSetMyFavoritesSuccess() {
    // Clearing comes before the fetch, so a failed fetch leaves no local likes to fall back on.
    BRVStatusUtility::clearLookLikeData();
    if (m_action_getFavorites)
        m_action_getFavorites->requestGetFavorites();
}

void BRVLikeViewController::onResponseGetFavoritesDataFail() {
    showNoLikes(true);
}

void BRVLikeViewController::showLooks(const std::vector<std::shared_ptr<BRVLookData>>& looks,
                                      size_t lowerJumpAbove) {
    showNoLikes(false);
    // From here on, lookAt and numberOfItems index into the reply rather than the local likes.
    m_arr_likes = looks;
    if (looks.empty())
        return;
    for (const auto& carousel : {m_iCarousel_top, m_iCarousel_bottom}) {
        if (carousel)
            carousel->reloadData();
    }
    // With 5 favourites the upper carousel has 3 items and starts on item 1 (place 2); the lower
    // one has 2 items and, because 5 > 4, also starts on item 1 (place 3). With 4 looks by ID, 4 >
    // 3, so the lower carousel jumps too.
    if (looks.size() >= 2 && m_iCarousel_top)
        m_iCarousel_top->scrollToItemAtIndex(1, false);
    if (looks.size() > lowerJumpAbove && m_iCarousel_bottom)
        m_iCarousel_bottom->scrollToItemAtIndex(1, false);
}

std::shared_ptr<BRVLookData> BRVLikeViewController::lookAt(const ui::Carousel& carousel, int index) const {
    if (index < 0)
        return nullptr;
    // For example, lower item 2 is place 5. A place past the end, such as the lower item of an
    // odd-length list, gives null.
    auto position = static_cast<size_t>(2 * index + (&carousel == m_iCarousel_top.get() ? 0 : 1));
    return position < m_arr_likes.size() ? m_arr_likes[position] : nullptr;
}

int BRVLikeViewController::numberOfItems(ui::Carousel& carousel) {
    auto count = static_cast<int>(m_arr_likes.size());
    // 5 looks give 3 upper items and 2 lower ones; 1 look gives 1 and 0.
    return &carousel == m_iCarousel_top.get() ? (count + 1) / 2 : count / 2;
}

std::shared_ptr<ui::View> BRVLikeViewController::viewForItem(ui::Carousel& carousel, int index,
                                                             std::shared_ptr<ui::View>) {
    // A fresh cell is loaded for every item and the reusing view is ignored. The cell is returned
    // even when no look maps to the index.
    auto cell = BRVNewCosmeticListCell::loadWithOwner(self());
    auto look = lookAt(carousel, index);
    if (cell && look)
        cell->showLook(*look, BRVStatusUtility::createImgaeURLByStr(look->mimageUrl),
                       BRVStatusUtility::replaceTitleStrDelimiter(look->mtitle));
    return cell;
}

double BRVLikeViewController::valueForOption(ui::Carousel&, ui::CarouselOption option, double defaultValue) {
    // Every other option keeps the carousel's default.
    return option == ui::CarouselOption::VisibleItems ? visibleItemCount : defaultValue;
}

void BRVLikeViewController::didSelectItem(ui::Carousel& carousel, int index) {
    // A tap on an index with no look does nothing.
    if (auto look = lookAt(carousel, index))
        Go2PageUtility::go2CosmeticDetailViewController(self(), look->lookID());
}
