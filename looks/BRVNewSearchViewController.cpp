/*
 * Shows the category list split over two carousels, even indexes above and odd below, next to a
 * keyword field. Categories come from one request made in viewDidLoad. Picking a category routes
 * to the search result screen with that category's id and title, and a keyword routes there with
 * the trimmed text. While the keyboard is up, a carousel tap only dismisses it.
 */
#include "looks/BRVNewSearchViewController.h"

#include "looks/BRVLookCategoryCell.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

namespace {

// Back strip offsets passed to createBackButtonAt.
constexpr double backStripY = 0;
constexpr double backStripTitleTopInset = 4;

} // namespace

// Binds outlets and button actions; the table is built once.
const ui::LayoutConnections& BRVNewSearchViewController::layoutConnections() const {
    using Screen = BRVNewSearchViewController;
    static const auto table =
        ui::LayoutConnections()
            .outlet("m_textField_keyword", &Screen::m_textField_keyword)
            .outlet("m_iCarousel", &Screen::m_iCarousel)
            .outlet("m_iCarousel_bottom", &Screen::m_iCarousel_bottom)
            .action<&Screen::onButtonActionResignSearch>("onButtonActionResignSearch:")
            .action<&Screen::onButtonActionHiddenKeyboard>("onButtonActionHiddenKeyboard:");
    return table;
}

void BRVNewSearchViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle("最新妆艺");
    setScreenName("最新妆艺搜索");
    createBackButton();
    setCustomBackButtonTitle("寻找更多妆艺");
    auto me = selfAs<BRVNewSearchViewController>();
    // Both carousels get the same setup, data source and delegate, and a missing outlet is
    // skipped.
    for (auto* carousel : {m_iCarousel.get(), m_iCarousel_bottom.get()}) {
        if (carousel) {
            setUpCarousel(*carousel);
            carousel->setDataSource(me);
            carousel->setDelegate(me);
        }
    }
    if (m_textField_keyword) {
        m_textField_keyword->setDelegate(me);
        // The status utility sets the placeholder colour.
        BRVStatusUtility::dealUITextFieldPlaceholderColor(*m_textField_keyword);
    }
    m_action_getCategories = makeAction<BRVGetCategoriesAction>(*this);
    // The reply arrives in onResponseGetCategoriesDataSuccess.
    m_action_getCategories->requestGetCategoriesData();
}

void BRVNewSearchViewController::setUpCarousel(ui::Carousel& carousel) {
    carousel.setType(ui::CarouselType::Linear);
    carousel.setBounces(false);
}

void BRVNewSearchViewController::createBackButton() {
    createBackButtonAt(backStripY, backStripTitleTopInset);
}

void BRVNewSearchViewController::onResponseGetCategoriesDataSuccess(
    const std::vector<std::shared_ptr<BRVCategoryData>>& categories) {
    m_arr_category = categories;
    // An empty list leaves both carousels as they were.
    if (m_arr_category.empty())
        return;
    if (m_iCarousel) {
        m_iCarousel->reloadData();
        // The upper carousel moves to its second item with two or more categories; the lower moves
        // only with more than three, when it holds at least two items.
        if (m_arr_category.size() >= 2)
            m_iCarousel->scrollToItemAtIndex(1, false);
    }
    if (m_iCarousel_bottom) {
        m_iCarousel_bottom->reloadData();
        if (m_arr_category.size() > 3)
            m_iCarousel_bottom->scrollToItemAtIndex(1, false);
    }
}

// Example: item 1 maps to category 2 above and to category 3 below.
size_t BRVNewSearchViewController::categoryIndex(const ui::Carousel& carousel, int item) const {
    return static_cast<size_t>(item) * 2 + (isUpper(carousel) ? 0 : 1);
}

int BRVNewSearchViewController::numberOfItems(ui::Carousel& carousel) {
    auto count = static_cast<int>(m_arr_category.size());
    // Example: 5 categories give 3 upper items (0, 2, 4) and 2 lower items (1, 3).
    return isUpper(carousel) ? (count + 1) / 2 : count / 2;
}

std::shared_ptr<ui::View> BRVNewSearchViewController::viewForItem(ui::Carousel& carousel, int index,
                                                                  std::shared_ptr<ui::View>) {
    // Each item gets a fresh cell, left blank when the index maps past the list or to a null
    // category.
    auto cell = BRVLookCategoryCell::loadWithOwner(self());
    auto place = categoryIndex(carousel, index);
    if (cell && index >= 0 && place < m_arr_category.size() && m_arr_category[place])
        cell->showCategory(*m_arr_category[place]);
    return cell;
}

double BRVNewSearchViewController::valueForOption(ui::Carousel&, ui::CarouselOption option,
                                                  double defaultValue) {
    return option == ui::CarouselOption::VisibleItems ? visibleItemCount : defaultValue;
}

void BRVNewSearchViewController::didSelectItem(ui::Carousel& carousel, int index) {
    // While the field is being edited, the first tap only hides the keyboard and selects nothing.
    if (m_textField_keyword && m_textField_keyword->isFirstResponder()) {
        m_textField_keyword->resignFirstResponder();
        return;
    }
    auto place = categoryIndex(carousel, index);
    if (index < 0 || place >= m_arr_category.size() || !m_arr_category[place])
        return;
    // Tracking uses a 1-based position in the whole list, so upper item 1 reports position 3.
    int position = static_cast<int>(place) + 1;
    BRVGAIHelper::trackClick_lookCategory(position);
    BRVInMobiHelper::trackClick_lookCategory(position);
    const auto& category = *m_arr_category[place];
    // Routes with an empty keyword plus the category's id and title.
    Go2PageUtility::go2SearchResultViewController(self(), {}, category.mid, category.mtitle);
}

// The return key runs the same search as the button.
bool BRVNewSearchViewController::textFieldShouldReturn(ui::TextField&) {
    searchByKeyword();
    return true;
}

void BRVNewSearchViewController::onButtonActionResignSearch(std::shared_ptr<ui::Control>) {
    // The field is focused first, so an empty keyword leaves the keyboard up for typing; on
    // success searchByKeyword resigns it again.
    if (m_textField_keyword)
        m_textField_keyword->becomeFirstResponder();
    searchByKeyword();
}

void BRVNewSearchViewController::onButtonActionHiddenKeyboard(std::shared_ptr<ui::Control>) {
    if (m_textField_keyword)
        m_textField_keyword->resignFirstResponder();
}

void BRVNewSearchViewController::searchByKeyword() {
    // A missing field or missing text counts as empty, and whitespace alone is trimmed away and
    // rejected.
    auto keyword = trimmedString(m_textField_keyword ? m_textField_keyword->text().value_or("") : "");
    if (keyword.empty()) {
        BRVStatusUtility::showNotice("请输入关键字");
        return;
    }
    // The field is cleared before leaving, so it shows empty on return.
    if (m_textField_keyword) {
        m_textField_keyword->resignFirstResponder();
        m_textField_keyword->setText("");
    }
    // Passes category id 0 and an empty category name alongside the keyword.
    Go2PageUtility::go2SearchResultViewController(self(), keyword, 0, {});
    BRVGAIHelper::trackClick_search();
    BRVInMobiHelper::trackClick_search();
}
