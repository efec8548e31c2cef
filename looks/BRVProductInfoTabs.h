#pragma once

#include "looks/EGViewsTabBar.h"
#include "platform/core/Object.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "server/actions/BRVGetCommentsAction.h"
#include "server/actions/BRVGetRelatedLooksAction.h"
#include "server/actions/BRVGetRelatedProductsAction.h"
#include "server/data/BRVCommentData.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVProductData.h"

#include <cstdint>
#include <memory>
#include <vector>

// The tab strip under the product's panels: the product's comments, asked page by page as the last one held
// is shown; its related looks; its related products, asked again at every tap of their tab. A chosen related
// item opens its screen over the product screen. Nothing is asked before the product arrives.
class BRVProductInfoTabs final : public core::Object,
                                 public BRVGetCommentsActionDelegate,
                                 public BRVGetRelatedLooksActionDelegate,
                                 public BRVGetRelatedProductsActionDelegate,
                                 public EGViewsTabBarDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::CarouselDataSource,
                                 public ui::CarouselDelegate {
public:
    static constexpr double relatedItemWidth = 181;
    static constexpr int visibleItemCount = 30;

    // The strip at the top of the given place on the screen, with the comments tab selected.
    static std::shared_ptr<BRVProductInfoTabs> make(std::weak_ptr<ui::ViewController> screen, double top);

    // The strip's holder, for the screen to add.
    const std::shared_ptr<ui::View>& view() const { return m_view_productBottom; }

    // Asks the product's first comment page and its related looks and products.
    void showProduct(std::shared_ptr<BRVProductData> product);

private:
    int32_t productID() const { return m_data_product ? m_data_product->mid : 0; }
    void requestComments();
    void requestRelatedLooks();
    void requestRelatedProducts();

    std::shared_ptr<ui::View> tabContainer() const;
    std::shared_ptr<ui::Carousel> makeRelatedCarousel(const std::shared_ptr<ui::View>& container);

    core::Dictionary onRequestGetCommentsAction() override;
    void onResponseGetCommentsSuccess(std::shared_ptr<BRVCommentPageData> page) override;
    void onResponseGetCommentsFail() override { m_bool_commentsInFlight = false; }
    void onResponseGetCommentsNoNetFail() override { m_bool_commentsInFlight = false; }

    core::Dictionary onRequestGetRelatedLooksAction() override { return {{"productID", productID()}}; }
    void onResponseGetRelatedLooksSuccess(std::vector<std::shared_ptr<BRVLookData>> looks) override;

    core::Dictionary onRequestGetRelatedProductsAction() override { return {{"productID", productID()}}; }
    void onResponseGetRelatedProductsSuccess(std::vector<std::shared_ptr<BRVProductData>> products) override;

    int viewsTabBarNumberOfTabs(EGViewsTabBar&) override { return 3; }
    std::shared_ptr<ui::View> viewsTabBarViewForTabIndex(EGViewsTabBar& tabBar, int index) override;
    std::optional<ui::Color> viewsTabBarBackgroundColor(EGViewsTabBar&) override {
        return ui::Color::clear();
    }
    void viewsTabBarDidSelectTabNumber(EGViewsTabBar& tabBar, int index) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath indexPath) override;

    int numberOfItems(ui::Carousel& carousel) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel& carousel, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return relatedItemWidth; }
    double valueForOption(ui::Carousel& carousel, ui::CarouselOption option, double defaultValue) override;
    void didSelectItem(ui::Carousel& carousel, int index) override;

    std::weak_ptr<ui::ViewController> m_screen;
    std::shared_ptr<ui::View> m_view_productBottom;
    std::shared_ptr<BRVProductData> m_data_product;

    bool m_bool_isShowComment{true};
    int m_int_pageSize{6};
    // The last comment page received, and the comments the server holds.
    int m_int_pageNumber{0};
    int m_int_totalCount{0};
    // A comment page is on its way.
    bool m_bool_commentsInFlight{false};
    std::vector<std::shared_ptr<BRVCommentData>> m_arr_comments;
    std::vector<std::shared_ptr<BRVProductData>> m_arr_releatedProducts;
    std::vector<std::shared_ptr<BRVLookData>> m_arr_releatedLooks;

    std::shared_ptr<ui::TableView> m_tableView_comments;
    std::shared_ptr<ui::Carousel> m_iCarousel_releatedProduct;
    std::shared_ptr<ui::Carousel> m_iCarousel_releatedLook;

    std::shared_ptr<BRVGetCommentsAction> m_action_getComments;
    std::shared_ptr<BRVGetRelatedLooksAction> m_action_releatedLooks;
    std::shared_ptr<BRVGetRelatedProductsAction> m_action_releatedProducts;
};
