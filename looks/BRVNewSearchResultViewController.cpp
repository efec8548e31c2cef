/*
 * Shows looks on two carousels in one of three modes chosen from the entry fields. Keyword and
 * category modes page through results, sending odd pages to the upper carousel and even pages to
 * the lower. Each side asks for its next page when scrolled to its last item, and receivePage
 * appends the pages, tracks the totals and clears the pages in flight. Guess-you-like mode fetches
 * one list and splits it, the first guessLooksOnTop going above. Both carousels share one data
 * source and delegate, told apart by comparison with m_iCarousel_top.
 */
#include "looks/BRVNewSearchResultViewController.h"

#include "looks/BRVNewCosmeticListCell.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"

#include <tuple>

namespace {

// Offsets passed to createBackButtonAt for the back strip.
constexpr double backStripY = 0;
constexpr double backStripTitleTopInset = 4;
// The first page each side receives, equal to the starting m_int_pageNumber values plus 2.
constexpr int upperFirstPage = 1;
constexpr int lowerFirstPage = 2;

// Wraps text in curly quotes for the keyword and no-result labels.
std::string inCurlyQuotes(const std::string& text) {
    return "“" + text + "”";
}

} // namespace

// Binds the outlets and the web-page button action; the table is built once.
const ui::LayoutConnections& BRVNewSearchResultViewController::layoutConnections() const {
    using Screen = BRVNewSearchResultViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_iCarousel_top", &Screen::m_iCarousel_top)
                                  .outlet("m_iCarousel_bottom", &Screen::m_iCarousel_bottom)
                                  .outlet("m_label_keyword", &Screen::m_label_keyword)
                                  .outlet("m_label_noResult", &Screen::m_label_noResult)
                                  .outlet("m_btn_webPage", &Screen::m_btn_webPage)
                                  .outlet("m_label_webPage", &Screen::m_label_webPage)
                                  .outlet("m_label_resultCount", &Screen::m_label_resultCount)
                                  .action<&Screen::onButtonActionWebPage>("onButtonActionWebPage:");
    return table;
}

// Entry properties the router sets by name before the view loads.
const EntryProperties& BRVNewSearchResultViewController::entryProperties() const {
    using Screen = BRVNewSearchResultViewController;
    static const auto table = EntryProperties()
                                  .property("m_str_keyword", &Screen::m_str_keyword)
                                  .property("m_int_categoryID", &Screen::m_int_categoryID)
                                  .property("m_str_categoryName", &Screen::m_str_categoryName);
    return table;
}

// A keyword wins over a category name; with neither, the screen guesses looks from
// m_int_categoryID.
BRVNewSearchResultViewController::Mode BRVNewSearchResultViewController::mode() const {
    if (!m_str_keyword.empty())
        return Mode::Keyword;
    return m_str_categoryName.empty() ? Mode::GuessYouLike : Mode::Category;
}

void BRVNewSearchResultViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle("最新妆艺");
    setScreenName("最新妆艺搜索结果");
    createBackButton();
    createRightMenuButton("navBar_btn_search");
    // Both lists start empty, so the first pages or the guess reply append to nothing.
    m_arr_top.clear();
    m_arr_bottom.clear();
    setUpCarousel(m_iCarousel_top);
    setUpCarousel(m_iCarousel_bottom);
    if (mode() == Mode::GuessYouLike)
        startGuessYouLikeMode();
    else
        startPagedMode();
}

void BRVNewSearchResultViewController::setUpCarousel(const std::shared_ptr<ui::Carousel>& carousel) {
    if (!carousel)
        return;
    // Both carousels get the same data source and delegate, and looksOf tells them apart.
    auto me = selfAs<BRVNewSearchResultViewController>();
    carousel->setType(ui::CarouselType::Linear);
    carousel->setBounces(false);
    carousel->setDataSource(me);
    carousel->setDelegate(me);
}

void BRVNewSearchResultViewController::startPagedMode() {
    bool byKeyword = mode() == Mode::Keyword;
    if (m_label_keyword)
        m_label_keyword->setText(inCurlyQuotes(byKeyword ? m_str_keyword : m_str_categoryName));
    setWebLinkHidden(true);
    if (byKeyword) {
        // Each side has its own action, so the two first requests can run at the same time.
        m_action_search_top = makeAction<BRVSearchAction>(*this);
        m_action_search_bottom = makeAction<BRVSearchAction>(*this);
    } else {
        m_action_category_top = makeAction<BRVFilterByCategoryAction>(*this);
        m_action_category_bottom = makeAction<BRVFilterByCategoryAction>(*this);
    }
    // Asks for page 1 on the upper side and page 2 on the lower, since nextPage starts from -1 and
    // 0.
    requestPage(true);
    requestPage(false);
}

void BRVNewSearchResultViewController::startGuessYouLikeMode() {
    m_action_getGuessLooks = makeAction<BRVGetGuessLooksAction>(*this);
    // The reply arrives in onResponseGetGuessLooksDataSuccess; the request carries
    // m_int_categoryID as the look id.
    m_action_getGuessLooks->requestGetGuessLooksByIDs();
    setCustomBackButtonTitle("猜你喜欢");
    if (m_label_keyword)
        m_label_keyword->setText("更多妆容教学视频请访问“澜茜雅妆艺学院”网站");
    setWebLinkHidden(false);
}

// Shows or hides the button and its label together.
void BRVNewSearchResultViewController::setWebLinkHidden(bool hidden) {
    if (m_btn_webPage)
        m_btn_webPage->setHidden(hidden);
    if (m_label_webPage)
        m_label_webPage->setHidden(hidden);
}

void BRVNewSearchResultViewController::createBackButton() {
    createBackButtonAt(backStripY, backStripTitleTopInset);
}

// In guess mode the button opens the search screen; in the paged modes it pops this screen.
void BRVNewSearchResultViewController::rightDrawerButtonPress(std::shared_ptr<ui::Control>) {
    if (mode() == Mode::GuessYouLike) {
        Go2PageUtility::go2NewCosmeticSearchViewController(self());
        return;
    }
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

// Example: after the upper side has received page 3, its parameters ask for pageNumber 5 with
// pageSize 3. nextPage stays unchanged until the reply, so it matches the page requestPage marked
// as in flight.
core::Dictionary BRVNewSearchResultViewController::pageParameters(const char* key, core::Value value,
                                                                  bool upper) const {
    return {{key, std::move(value)}, {"pageSize", m_int_pageSize}, {"pageNumber", nextPage(upper)}};
}

void BRVNewSearchResultViewController::requestPage(bool upper) {
    // This guard drops a second request for the same page, for instance when the carousel settles
    // on its last item twice before the reply comes.
    int& inFlight = upper ? m_int_pageInFlight_up : m_int_pageInFlight_down;
    int page = nextPage(upper);
    if (inFlight == page)
        return;
    inFlight = page;
    // The first lower page goes through the lower action; later pages of both sides in category mode
    // go through the upper one, the option alone choosing the side.
    if (mode() == Mode::Keyword) {
        auto& action = upper ? m_action_search_top : m_action_search_bottom;
        if (action)
            action->requestSearchWithOption(upper);
        return;
    }
    // Example: the lower side's first request is page 2 and goes through m_action_category_bottom,
    // while its page 4 later goes through m_action_category_top with the option false.
    bool firstLowerPage = !upper && page == lowerFirstPage;
    auto& action = firstLowerPage ? m_action_category_bottom : m_action_category_top;
    if (action)
        action->requestFilterByCategoryWithOption(upper);
}

// Called on failures and on empty pages, so the next scroll can ask again.
void BRVNewSearchResultViewController::forgetPagesInFlight() {
    m_int_pageInFlight_up = 0;
    m_int_pageInFlight_down = 0;
}

void BRVNewSearchResultViewController::receivePage(const std::shared_ptr<BRVLookPageData>& page) {
    if (!page)
        return;
    // Only a page with looks names its side; any other reply may end either side's request.
    if (page->mlooksArray.empty())
        forgetPagesInFlight();
    else
        (page->misUpOrDown ? m_int_pageInFlight_up : m_int_pageInFlight_down) = 0;

    // The total counts both sides together and resets the back title on every reply.
    m_int_totalCount = page->mtotalCount;
    setCustomBackButtonTitle("搜索到" + core::formatNumber("%d", static_cast<long long>(m_int_totalCount)) +
                             "个结果");
    // With no results, the no-result label names the keyword or category and nothing is appended.
    if (m_int_totalCount <= 0) {
        if (m_label_noResult) {
            auto searched = mode() == Mode::Keyword ? m_str_keyword : m_str_categoryName;
            m_label_noResult->setText("对不起，没有 " + inCurlyQuotes(searched) +
                                      " 相关的搜索结果。更多精彩，请点击最新妆艺。");
            m_label_noResult->setHidden(false);
        }
        return;
    }
    if (page->mlooksArray.empty())
        return;
    // Recomputed from the latest total on each page that holds looks.
    splitTotalBetweenSides();

    bool upper = page->misUpOrDown;
    int& pageNumber = upper ? m_int_pageNumber_up : m_int_pageNumber_down;
    // A page already held (a repeated reply) is not shown twice.
    if (page->mcurrentPage <= pageNumber)
        return;
    pageNumber = page->mcurrentPage;
    auto& looks = upper ? m_arr_top : m_arr_bottom;
    // Pages are appended in order, so a side's looks follow its pages.
    looks.insert(looks.end(), page->mlooksArray.begin(), page->mlooksArray.end());
    auto& carousel = upper ? m_iCarousel_top : m_iCarousel_bottom;
    if (!carousel)
        return;
    carousel->reloadData();
    // After a side's first page, its carousel starts on the second item when there is one.
    if (pageNumber == (upper ? upperFirstPage : lowerFirstPage) && looks.size() >= 2)
        carousel->scrollToItemAtIndex(1, false);
}

// Pages are dealt out alternately, odd ones to the upper side, and a final odd page goes above
// with its partial count. Example: a total of 10 with pageSize 3 gives 4 pages, the last holding
// 1, so upper = 3*2 + 0 = 6 and lower = 4. A total of 7 gives 3 pages, the last holding 1, so
// upper = 3*1 + 1 = 4 and lower = 3. Within this class it is only reached with a positive total.
std::pair<int, int> BRVNewSearchResultViewController::totalsOfSides(int total, int pageSize) {
    int pages = (total + pageSize - 1) / pageSize;
    int lastPageLooks = total - pageSize * (pages - 1);
    int upper = pageSize * (pages / 2) + (pages % 2 == 1 ? lastPageLooks : 0);
    return {upper, total - upper};
}

// Both sides' totals are logged.
void BRVNewSearchResultViewController::splitTotalBetweenSides() {
    std::tie(m_int_totalCount_up, m_int_totalCount_down) = totalsOfSides(m_int_totalCount, m_int_pageSize);
    core::Log::line("m_int_totalCount_up=" +
                    core::formatNumber("%d", static_cast<long long>(m_int_totalCount_up)));
    core::Log::line("m_int_totalCount_down=" +
                    core::formatNumber("%d", static_cast<long long>(m_int_totalCount_down)));
}

void BRVNewSearchResultViewController::onResponseGetGuessLooksDataSuccess(
    const std::vector<std::shared_ptr<BRVLookData>>& looks) {
    // The whole list is also kept in m_arr_searchResult besides the split.
    m_arr_searchResult = looks;
    // Example: 5 looks put 3 above and 2 below, while 2 looks put both above and none below.
    auto split = looks.begin() + static_cast<std::ptrdiff_t>(std::min(looks.size(), guessLooksOnTop));
    m_arr_top.insert(m_arr_top.end(), looks.begin(), split);
    m_arr_bottom.insert(m_arr_bottom.end(), split, looks.end());
    if (looks.empty())
        return;
    if (m_iCarousel_top) {
        m_iCarousel_top->reloadData();
        // The upper carousel moves to its second item when it has one; the lower moves only when
        // the list goes past the top's share.
        if (looks.size() > 1)
            m_iCarousel_top->scrollToItemAtIndex(1, false);
    }
    if (m_iCarousel_bottom) {
        m_iCarousel_bottom->reloadData();
        if (looks.size() > guessLooksOnTop)
            m_iCarousel_bottom->scrollToItemAtIndex(1, false);
    }
}

// Counts the side's loaded looks, not its total.
int BRVNewSearchResultViewController::numberOfItems(ui::Carousel& carousel) {
    return static_cast<int>(looksOf(carousel).size());
}

std::shared_ptr<ui::View> BRVNewSearchResultViewController::viewForItem(ui::Carousel& carousel, int index,
                                                                        std::shared_ptr<ui::View>) {
    // Each item gets a fresh cell; for an index without a look the empty cell is returned as it
    // is.
    auto cell = BRVNewCosmeticListCell::loadWithOwner(self());
    const auto& looks = looksOf(carousel);
    if (!cell || index < 0 || static_cast<size_t>(index) >= looks.size() || !looks[index])
        return cell;
    const auto& look = *looks[index];
    // The image URL is built from the look's image string and logged for the upper side only.
    auto imageURL = BRVStatusUtility::createImgaeURLByStr(look.mimageUrl);
    if (isUpper(carousel))
        core::Log::line("LookImg-" + imageURL);
    cell->showLook(look, imageURL, look.mtitle);
    return cell;
}

double BRVNewSearchResultViewController::valueForOption(ui::Carousel&, ui::CarouselOption option,
                                                        double defaultValue) {
    return option == ui::CarouselOption::VisibleItems ? visibleItemCount : defaultValue;
}

// Example: an upper side with 6 of 7 looks loaded, settling on item 5, asks for its next page;
// once all 7 are loaded it stops asking.
void BRVNewSearchResultViewController::carouselDidEndScrollingAnimation(ui::Carousel& carousel) {
    bool upper = isUpper(carousel);
    auto count = static_cast<int>(looksOf(carousel).size());
    int total = upper ? m_int_totalCount_up : m_int_totalCount_down;
    if (count > 0 && carousel.currentItemIndex() == count - 1 && count < total)
        requestPage(upper);
}

void BRVNewSearchResultViewController::didSelectItem(ui::Carousel& carousel, int index) {
    const auto& looks = looksOf(carousel);
    // Out-of-range indexes and null looks are ignored.
    if (index < 0 || static_cast<size_t>(index) >= looks.size() || !looks[index])
        return;
    Go2PageUtility::go2CosmeticDetailViewController(self(), looks[index]->lookID());
}

// Asks for confirmation first; the choice comes back in clickedButtonAtIndex.
void BRVNewSearchResultViewController::onButtonActionWebPage(std::shared_ptr<ui::Control>) {
    BRVStatusUtility::showAlert("温馨提示", "立即访问妆艺学院吗？",
                                selfAs<BRVNewSearchResultViewController>(), "取消", {"确定"});
}

void BRVNewSearchResultViewController::clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>&,
                                                            int index) {
    // Only button index 1 opens the site, whose address is read from the schoolWebsite setting.
    if (index == 1)
        Go2PageUtility::go2WebsiteWithURLStr(core::Value(core::Settings::text("schoolWebsite")));
}
