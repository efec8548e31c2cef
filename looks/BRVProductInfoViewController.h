#pragma once

#include "looks/BRVProductInfoView.h"
#include "looks/EGViewsTabBar.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "server/actions/BRVGetCommentsAction.h"
#include "server/actions/BRVGetProductDetailAction.h"
#include "server/actions/BRVGetRelatedLooksAction.h"
#include "server/actions/BRVGetRelatedProductsAction.h"
#include "server/actions/BRVRateAction.h"
#include "server/actions/BRVScanProductAction.h"
#include "server/actions/BRVSendQuestionAction.h"
#include "server/data/BRVCommentData.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVProductData.h"
#include "shell/BRVBaseViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One product, looked up by a scanned bar code or by its id: its picture and average stars, its
// description, the member's own rating and a question, each on a panel turned over in place; a buy link; and
// under them a tab strip of the comments (paged), the related looks and the related products.
class BRVProductInfoViewController : public BRVBaseViewController,
                                     public ui::LayoutOwner,
                                     public BRVScanProductActionDelegate,
                                     public BRVGetProductDetailActionDelegate,
                                     public BRVGetCommentsActionDelegate,
                                     public BRVGetRelatedLooksActionDelegate,
                                     public BRVGetRelatedProductsActionDelegate,
                                     public BRVRateActionDelegate,
                                     public BRVSendQuestionActionDelegate,
                                     public EGViewsTabBarDelegate,
                                     public BRVProductInfoViewDelegate,
                                     public ui::TextViewDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::StarRatingControlDelegate,
                                     public ui::CarouselDataSource,
                                     public ui::CarouselDelegate,
                                     public ui::AlertViewDelegate {
public:
    // The panel buttons' tags, and the flip buttons' inside the panels.
    enum PanelButton { RateButton = 100, QuestionButton = 101, BuyButton = 102 };
    enum FlipButton { ToDescription = 1, FromDescription = 2, CloseRating = 3 };
    static constexpr double flipSeconds = 1.0;
    static constexpr double relatedItemWidth = 181;
    static constexpr int visibleItemCount = 30;
    static constexpr const char* questionPrompt = "对产品有疑问？\n马上问！看明星彩妆师如何回答";

    static constexpr std::string_view name = "BRVProductInfoViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    void createBackButton() override;

    // Set by the router before the view loads; the bar code wins over the product id.
    std::string m_str_barCode;
    std::string m_str_productID;

protected:
    void viewDidLoad() override;

private:
    void initRequestAction();
    void initSetStarRatingControl();
    void initShowStarRatingControl();
    // Sends the member's rating when it differs from the one the product holds.
    void startRateSubmit();

    void onButtonActionRItem(std::shared_ptr<ui::Control> sender);
    void onButtonActionTranslation(std::shared_ptr<ui::Control> sender);
    void onButtonActionHideKeyboard(std::shared_ptr<ui::Control> sender);
    void onButtonActionSubmitQuestion(std::shared_ptr<ui::Control> sender);

    core::Dictionary onRequestScanProductAction() override;
    void onResponseScanProductSuccess(std::shared_ptr<BRVProductData> product) override {
        receiveProduct(std::move(product));
    }
    void onResponseScanProductFail() override {}
    void onResponseScanProductFailWith404() override;
    void onResponseScanProductNoNetFail() override {}

    core::Dictionary onRequestGetProductDetailAction() override;
    void onResponseGetProductDetailSuccess(std::shared_ptr<BRVProductData> product) override {
        receiveProduct(std::move(product));
    }
    void onResponseGetProductDetailFail() override {}
    void onResponseGetProductDetailNoNetFail() override {}

    core::Dictionary onRequestGetCommentsAction() override;
    void onResponseGetCommentsSuccess(std::shared_ptr<BRVCommentPageData> page) override;
    void onResponseGetCommentsFail() override { m_bool_commentsInFlight = false; }
    void onResponseGetCommentsNoNetFail() override { m_bool_commentsInFlight = false; }

    core::Dictionary onRequestGetRelatedLooksAction() override { return {{"productID", productID()}}; }
    void onResponseGetRelatedLooksSuccess(std::vector<std::shared_ptr<BRVLookData>> looks) override;
    void onResponseGetRelatedLooksFail() override {}
    void onResponseGetRelatedLooksNoNetFail() override {}

    core::Dictionary onRequestGetRelatedProductsAction() override { return {{"productID", productID()}}; }
    void onResponseGetRelatedProductsSuccess(std::vector<std::shared_ptr<BRVProductData>> products) override;
    void onResponseGetRelatedProductsFail() override {}
    void onResponseGetRelatedProductsNoNetFail() override {}

    core::Dictionary onRequestRateAction() override;
    void onResponseRateSuccess(std::shared_ptr<BRVRateInfoData> rateInfo) override;
    void onResponseRateFail() override {}
    void onResponseRateNoNetFail() override {}

    core::Dictionary onRequestSendQuestionAction() override;
    void onResponseSendQuestionSuccess() override;
    void onResponseSendQuestionFail() override;
    void onResponseSendQuestionNoNetFail() override { onResponseSendQuestionFail(); }

    int viewsTabBarNumberOfTabs(EGViewsTabBar&) override { return 3; }
    std::shared_ptr<ui::View> viewsTabBarViewForTabIndex(EGViewsTabBar& tabBar, int index) override;
    std::optional<ui::Color> viewsTabBarBackgroundColor(EGViewsTabBar&) override {
        return ui::Color::clear();
    }
    void viewsTabBarDidSelectTabNumber(EGViewsTabBar& tabBar, int index) override;

    void productInfoViewImagePager(BRVProductInfoView& view, unsigned index) override;

    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath indexPath) override;

    void starRatingDidChange(ui::StarRatingControl&, double rating) override;

    int numberOfItems(ui::Carousel& carousel) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel& carousel, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return relatedItemWidth; }
    double valueForOption(ui::Carousel& carousel, ui::CarouselOption option, double defaultValue) override;
    void didSelectItem(ui::Carousel& carousel, int index) override;

    // The not-found alert: any button leaves the screen.
    void clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>& alert, int index) override;

    void receiveProduct(std::shared_ptr<BRVProductData> product);
    // The held product's id; 0 before it arrives.
    int32_t productID() const;

    // The requests that need the product: none is sent before it is held.
    void requestComments();
    void requestRelatedLooks();
    void requestRelatedProducts();

    void flipRatingPanel(ui::Button& button);
    void flipQuestionPanel(ui::Button& button);
    void openBuyLink();
    // Turns the panels over to show the panel; when done, hides the others named and runs the rest.
    void flipTo(const std::shared_ptr<ui::View>& panel, ui::TransitionKind kind,
                std::vector<std::shared_ptr<ui::View>> hiddenAfter, std::function<void()> before = {},
                std::function<void()> after = {});
    std::shared_ptr<ui::View> tabContainer();
    std::shared_ptr<ui::Carousel> makeRelatedCarousel(const std::shared_ptr<ui::View>& container);

    // The panel button pressed last (RateButton or QuestionButton); 0 for none.
    int m_int_lastRBtn{0};
    bool m_bool_isShowComment{true};
    int m_int_pageSize{6};
    // The last comment page received, and the comments the server holds.
    int m_int_pageNumber{0};
    int m_int_totalCount{0};
    // A flip a panel button started is running.
    bool _isAnimation{false};
    // The member's rating in tenths of a star once the stars were touched; the product's own before.
    int m_int_rate{0};

    std::shared_ptr<ui::Label> m_label_productName;
    std::shared_ptr<ui::View> m_view_rate;
    std::shared_ptr<ui::View> m_view_productInfo;
    std::shared_ptr<ui::View> m_view_product;
    std::shared_ptr<ui::View> m_view_content;
    std::shared_ptr<ui::View> m_view_question;
    std::shared_ptr<ui::ImageView> m_imgV_product;
    std::shared_ptr<ui::Label> m_label_description;
    std::shared_ptr<ui::View> m_view_productBottom;
    std::shared_ptr<ui::TextView> m_textField;
    std::shared_ptr<ui::StarRatingControl> m_control_starRate;
    std::shared_ptr<ui::StarRatingView> m_control_showStarRate;
    std::shared_ptr<ui::Button> m_btn_rate;
    std::shared_ptr<ui::Button> m_btn_submit;
    std::shared_ptr<ui::Carousel> m_iCarousel_releatedProduct;
    std::shared_ptr<ui::Carousel> m_iCarousel_releatedLook;
    std::shared_ptr<ui::TableView> m_tableView_comments;

    std::string m_str_question;
    std::vector<std::shared_ptr<BRVCommentData>> m_arr_comments;
    std::vector<std::shared_ptr<BRVProductData>> m_arr_releatedProducts;
    std::vector<std::shared_ptr<BRVLookData>> m_arr_releatedLooks;
    std::shared_ptr<BRVProductData> m_data_product;

    std::shared_ptr<BRVGetProductDetailAction> m_action_productDetail;
    std::shared_ptr<BRVScanProductAction> m_action_scanProduct;
    std::shared_ptr<BRVGetCommentsAction> m_action_getComments;
    std::shared_ptr<BRVGetRelatedLooksAction> m_action_releatedLooks;
    std::shared_ptr<BRVGetRelatedProductsAction> m_action_releatedProducts;
    std::shared_ptr<BRVRateAction> m_action_rateSubmit;
    std::shared_ptr<BRVSendQuestionAction> m_action_sendQuestion;
    // A comment page is on its way.
    bool m_bool_commentsInFlight{false};
};
