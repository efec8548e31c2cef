/*
 * Shows one product looked up by bar code or by id: viewDidLoad builds the tab strip, hands the
 * layout's views and the strip's holder to the panels, and starts the lookup. Either lookup's
 * success goes through receiveProduct, which passes the product to the panels and then to the
 * tabs; a bar code not found raises an alert whose button pops the screen. The layout's button
 * actions are forwarded to the panels, and the panels' buy callback opens the product's shop page
 * or the default shop.
 */
#include "looks/BRVProductInfoViewController.h"

#include "platform/core/Settings.h"
#include "platform/ui/NavigationController.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

namespace {

const char* const screenTitle = "产品信息";
const char* const alertTitle = "温馨提示";
const char* const alertButton = "确定";
constexpr double tallBackStripY = 35;
constexpr double backStripTitleTopInset = 4;
constexpr double tabStripTallY = 280;
constexpr double tabStripY = 202;

} // namespace

// Binds the layout's outlet and action names to members; the table is built once and shared by
// every screen of this class, and each name must match the layout's.
const ui::LayoutConnections& BRVProductInfoViewController::layoutConnections() const {
    using Screen = BRVProductInfoViewController;
    static const auto table =
        ui::LayoutConnections()
            .outlet("m_label_productName", &Screen::m_label_productName)
            .outlet("m_view_rate", &Screen::m_view_rate)
            .outlet("m_view_productInfo", &Screen::m_view_productInfo)
            .outlet("m_view_product", &Screen::m_view_product)
            .outlet("m_view_content", &Screen::m_view_content)
            .outlet("m_view_question", &Screen::m_view_question)
            .outlet("m_imgV_product", &Screen::m_imgV_product)
            .outlet("m_label_description", &Screen::m_label_description)
            .outlet("m_textField", &Screen::m_textField)
            .outlet("m_control_starRate", &Screen::m_control_starRate)
            .outlet("m_btn_rate", &Screen::m_btn_rate)
            .outlet("m_btn_submit", &Screen::m_btn_submit)
            .action<&Screen::onButtonActionRItem>("onButtonActionRItem:")
            .action<&Screen::onButtonActionTranslation>("onButtonActionTranslation:")
            .action<&Screen::onButtonActionHideKeyboard>("onButtonActionHideKeyboard:")
            .action<&Screen::onButtonActionSubmitQuestion>("onButtonActionSubmitQuestion:");
    return table;
}

// Lets the router fill the bar code and product id by name before the view loads.
const EntryProperties& BRVProductInfoViewController::entryProperties() const {
    using Screen = BRVProductInfoViewController;
    static const auto table = EntryProperties()
                                  .property("m_str_barCode", &Screen::m_str_barCode)
                                  .property("m_str_productID", &Screen::m_str_productID);
    return table;
}

void BRVProductInfoViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    createBackButton();
    initRequestAction();
    // The tabs are made first because the panels are given the strip's holder view; the strip sits
    // lower on tall screens.
    m_tabs = BRVProductInfoTabs::make(self(), isTallScreen() ? tabStripTallY : tabStripY);
    // The buy callback holds the screen weakly, so it does nothing once the screen is gone.
    auto weak = std::weak_ptr(selfAs<BRVProductInfoViewController>());
    m_panels = BRVProductInfoPanels::make({.m_view_content = m_view_content,
                                           .m_view_product = m_view_product,
                                           .m_view_productInfo = m_view_productInfo,
                                           .m_view_rate = m_view_rate,
                                           .m_view_question = m_view_question,
                                           .m_view_productBottom = m_tabs->view(),
                                           .m_imgV_product = m_imgV_product,
                                           .m_label_description = m_label_description,
                                           .m_textField = m_textField,
                                           .m_control_starRate = m_control_starRate,
                                           .m_btn_rate = m_btn_rate},
                                          self(), [weak] {
                                              if (auto screen = weak.lock())
                                                  screen->openBuyLink();
                                          });
    view()->addSubview(m_tabs->view());
}

void BRVProductInfoViewController::createBackButton() {
    createBackButtonAt(isTallScreen() ? tallBackStripY : 0, backStripTitleTopInset);
}

void BRVProductInfoViewController::initRequestAction() {
    // With neither a bar code nor an id, no request goes out and the screen stays empty.
    if (!m_str_barCode.empty()) {
        m_action_scanProduct = makeAction<BRVScanProductAction>(*this);
        m_action_scanProduct->requestScanProduct();
    } else if (!m_str_productID.empty()) {
        m_action_productDetail = makeAction<BRVGetProductDetailAction>(*this);
        m_action_productDetail->requestGetProductDetail();
    }
}

void BRVProductInfoViewController::receiveProduct(std::shared_ptr<BRVProductData> product) {
    if (!product)
        return;
    m_data_product = std::move(product);
    // Gives the product an empty rating when the server sent none, since
    // BRVProductRating::showProduct reads it without a check.
    if (!m_data_product->mrateInfoData)
        m_data_product->mrateInfoData = std::make_shared<BRVRateInfoData>();
    m_panels->showProduct(m_data_product);
    setCustomBackButtonTitle(m_data_product->mtitle);
    m_tabs->showProduct(m_data_product);
}

void BRVProductInfoViewController::onResponseScanProductFailWith404() {
    // The screen is the alert's delegate, so its button lands in clickedButtonAtIndex.
    BRVStatusUtility::showAlert(alertTitle, "没有找到该产品", selfAs<BRVProductInfoViewController>(),
                                alertButton);
}

void BRVProductInfoViewController::clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>&, int) {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void BRVProductInfoViewController::openBuyLink() {
    // Both trackers count the tap whether or not the product has a link.
    BRVGAIHelper::trackClick_productTmall();
    BRVInMobiHelper::trackClick_productTmall();
    // No product and an empty link both fall back to the default shop address from the settings.
    std::string link = m_data_product ? m_data_product->mbuyLink : std::string();
    if (link.empty())
        link = core::Settings::text("defaultShopURL");
    Go2PageUtility::go2WebsiteWithURLStr(core::Value(link));
}
