/*
 * Builds the tab strip under the product panels. make creates the comments helper, the two
 * related-item requests and a 320 by 197 holder whose tab bar reports to this object. The tab bar
 * asks for each tab's view through viewsTabBarViewForTabIndex, which builds the comments table or
 * a placeholder, or a related carousel. showProduct stores the product and starts comments and
 * both related requests; selecting a related tab sends its request again. Both carousels share
 * this object as data source and delegate, told apart by comparing with
 * m_iCarousel_releatedProduct.
 */
#include "looks/BRVProductInfoTabs.h"

#include "looks/BRVReleatedLookCell.h"
#include "looks/BRVReleatedProductCell.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

namespace {

// The strip's size, each tab's view height, and the carousel height at the foot of a tab view: 150
// - 138 puts the carousel at y 12.
constexpr double tabStripWidth = 320;
constexpr double tabStripHeight = 197;
constexpr double tabViewHeight = 150;
constexpr double relatedCarouselHeight = 138;

// Positions in the tab bar, matched against the index it passes.
enum Tab { CommentsTab = 0, RelatedLooksTab = 1, RelatedProductsTab = 2 };

// A related carousel, once made, shows its new items from the second one when there are several.
void showRelated(const std::shared_ptr<ui::Carousel>& carousel, size_t count) {
    if (!carousel)
        return;
    carousel->reloadData();
    // With several items it jumps, without animation, to the second one; a single item stays at
    // the first.
    if (count > 1)
        carousel->scrollToItemAtIndex(1, false);
}

} // namespace

std::shared_ptr<BRVProductInfoTabs> BRVProductInfoTabs::make(std::weak_ptr<ui::ViewController> screen,
                                                             double top) {
    auto tabs = std::make_shared<BRVProductInfoTabs>();
    tabs->m_screen = std::move(screen);
    tabs->m_comments = BRVProductComments::make();
    tabs->m_action_releatedLooks = makeAction<BRVGetRelatedLooksAction>(*tabs);
    tabs->m_action_releatedProducts = makeAction<BRVGetRelatedProductsAction>(*tabs);
    // The holder sits at the given top, below the panels, and the tab bar fills it.
    tabs->m_view_productBottom = std::make_shared<ui::View>(ui::Rect{0, top, tabStripWidth, tabStripHeight});
    auto tabBar = EGViewsTabBar::initWithFrame({0, 0, tabStripWidth, tabStripHeight}, tabs);
    tabBar->setBackgroundColor(ui::Color::clear());
    tabs->m_view_productBottom->addSubview(tabBar);
    return tabs;
}

void BRVProductInfoTabs::showProduct(std::shared_ptr<BRVProductData> product) {
    // Kept so that later related requests go out; until a product is set they send nothing.
    m_data_product = product;
    m_comments->showProduct(std::move(product));
    requestRelatedLooks();
    requestRelatedProducts();
}

// Tabs.

std::shared_ptr<ui::View> BRVProductInfoTabs::tabContainer() const {
    auto screen = m_screen.lock();
    // Tab views span the screen's width, or 320 once the screen is gone.
    double width = screen ? screen->view()->bounds().width() : tabStripWidth;
    auto container = std::make_shared<ui::View>(ui::Rect{0, 0, width, tabViewHeight});
    container->setBackgroundColor(ui::Color::clear());
    return container;
}

std::shared_ptr<ui::View> BRVProductInfoTabs::viewsTabBarViewForTabIndex(EGViewsTabBar&, int index) {
    auto container = tabContainer();
    switch (index) {
    case CommentsTab:
        // m_bool_isShowComment chooses between the comments table and a "coming soon" label.
        if (m_bool_isShowComment) {
            container->addSubview(m_comments->makeTable(container->bounds()));
        } else {
            auto soon = std::make_shared<ui::Label>(container->bounds());
            soon->setText("coming soon");
            soon->setTextAlignment(ui::TextAlignment::Center);
            soon->setTextColor(BRVStatusUtility::getTextColor_B8B8B8());
            soon->setFont({"Arial-ItalicMT", 15});
            soon->setBackgroundColor(ui::Color::clear());
            container->addSubview(soon);
        }
        break;
    case RelatedLooksTab:
        // Each time the tab bar asks, a new carousel replaces the held one, and replies reload
        // only the newest.
        m_iCarousel_releatedLook = makeRelatedCarousel(container);
        break;
    case RelatedProductsTab:
        m_iCarousel_releatedProduct = makeRelatedCarousel(container);
        break;
    default:
        break;
    }
    return container;
}

std::shared_ptr<ui::Carousel>
BRVProductInfoTabs::makeRelatedCarousel(const std::shared_ptr<ui::View>& container) {
    auto bounds = container->bounds();
    auto carousel = std::make_shared<ui::Carousel>(
        ui::Rect{0, bounds.height() - relatedCarouselHeight, bounds.width(), relatedCarouselHeight});
    carousel->setDataSource(selfAs<BRVProductInfoTabs>());
    carousel->setDelegate(selfAs<BRVProductInfoTabs>());
    carousel->setType(ui::CarouselType::Linear);
    carousel->setBounces(false);
    container->addSubview(carousel);
    return carousel;
}

void BRVProductInfoTabs::viewsTabBarDidSelectTabNumber(EGViewsTabBar&, int index) {
    core::Log::line("Selected tab number " + core::formatNumber("%d", static_cast<long long>(index)));
    switch (index) {
    case RelatedLooksTab:
        BRVGAIHelper::trackClick_productReleatedLooks();
        BRVInMobiHelper::trackClick_productReleatedLooks();
        // Selecting the tab asks again, so its list is refreshed on each visit once a product is
        // set.
        requestRelatedLooks();
        break;
    case RelatedProductsTab:
        BRVGAIHelper::trackClick_productReleatedProducts();
        BRVInMobiHelper::trackClick_productReleatedProducts();
        requestRelatedProducts();
        break;
    default:
        BRVGAIHelper::trackClick_productComment();
        BRVInMobiHelper::trackClick_productComment();
        break;
    }
}

// Related looks and products.

void BRVProductInfoTabs::requestRelatedLooks() {
    // Without a product nothing is sent, so a tab selected before the product arrives stays empty.
    if (m_data_product)
        m_action_releatedLooks->requestGetRelatedLooks();
}

void BRVProductInfoTabs::requestRelatedProducts() {
    if (m_data_product)
        m_action_releatedProducts->requestGetRelatedProducts();
}

void BRVProductInfoTabs::onResponseGetRelatedLooksSuccess(std::vector<std::shared_ptr<BRVLookData>> looks) {
    // The reply replaces the whole list. If the tab has not been built, its carousel is null and
    // only the data is kept, to be shown when the carousel is made.
    m_arr_releatedLooks = std::move(looks);
    showRelated(m_iCarousel_releatedLook, m_arr_releatedLooks.size());
}

void BRVProductInfoTabs::onResponseGetRelatedProductsSuccess(
    std::vector<std::shared_ptr<BRVProductData>> products) {
    m_arr_releatedProducts = std::move(products);
    showRelated(m_iCarousel_releatedProduct, m_arr_releatedProducts.size());
}

int BRVProductInfoTabs::numberOfItems(ui::Carousel& carousel) {
    // Any carousel other than the related-products one counts as the looks carousel.
    return static_cast<int>(&carousel == m_iCarousel_releatedProduct.get() ? m_arr_releatedProducts.size()
                                                                           : m_arr_releatedLooks.size());
}

std::shared_ptr<ui::View> BRVProductInfoTabs::viewForItem(ui::Carousel& carousel, int index,
                                                          std::shared_ptr<ui::View>) {
    // An index outside the list gets an empty plain view.
    if (index < 0 || index >= numberOfItems(carousel))
        return std::make_shared<ui::View>();
    auto position = static_cast<size_t>(index);
    if (&carousel == m_iCarousel_releatedProduct.get()) {
        // A null cell is returned as is.
        auto cell = BRVReleatedProductCell::loadWithOwner(selfAs<core::Object>());
        if (cell)
            cell->setM_data_product(m_arr_releatedProducts[position]);
        return cell;
    }
    auto cell = BRVReleatedLookCell::loadWithOwner(selfAs<core::Object>());
    // A null look entry leaves its cell unfilled.
    if (cell && m_arr_releatedLooks[position])
        cell->showLook(*m_arr_releatedLooks[position]);
    return cell;
}

double BRVProductInfoTabs::valueForOption(ui::Carousel&, ui::CarouselOption option, double defaultValue) {
    // Only the visible-items option is set here; every other option keeps the carousel's default.
    return option == ui::CarouselOption::VisibleItems ? visibleItemCount : defaultValue;
}

// A related product opens another product screen, a related look its detail.
void BRVProductInfoTabs::didSelectItem(ui::Carousel& carousel, int index) {
    auto screen = m_screen.lock();
    // Nothing opens once the screen is gone or the index is out of range; null entries open
    // nothing either.
    if (!screen || index < 0 || index >= numberOfItems(carousel))
        return;
    auto position = static_cast<size_t>(index);
    if (&carousel == m_iCarousel_releatedProduct.get()) {
        if (auto product = m_arr_releatedProducts[position])
            Go2PageUtility::go2ProductInfoViewController(
                screen, core::formatNumber("%d", static_cast<long long>(product->mid)), "");
        return;
    }
    if (auto look = m_arr_releatedLooks[position])
        Go2PageUtility::go2CosmeticDetailViewController(screen, look->lookID());
}
