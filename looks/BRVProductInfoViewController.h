#pragma once

#include "looks/BRVProductInfoPanels.h"
#include "looks/BRVProductInfoTabs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/TextView.h"
#include "server/actions/BRVGetProductDetailAction.h"
#include "server/actions/BRVScanProductAction.h"
#include "server/data/BRVProductData.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// One product, looked up by a scanned bar code or by its id. Its panels (BRVProductInfoPanels) show it and
// take the member's rating and question, a buy button opens its shop page, and the tab strip under them
// (BRVProductInfoTabs) holds its comments and related looks and products.
class BRVProductInfoViewController : public BRVBaseViewController,
                                     public ui::LayoutOwner,
                                     public BRVScanProductActionDelegate,
                                     public BRVGetProductDetailActionDelegate,
                                     public ui::AlertViewDelegate {
public:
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
    // Looks the product up, by its bar code or else by its id.
    void initRequestAction();
    void receiveProduct(std::shared_ptr<BRVProductData> product);
    // The product's shop page, or the default shop without one; only web addresses open.
    void openBuyLink();

    // The layout's actions are the panels'.
    void onButtonActionRItem(std::shared_ptr<ui::Control> sender) { m_panels->onButtonActionRItem(sender); }
    void onButtonActionTranslation(std::shared_ptr<ui::Control> sender) {
        m_panels->onButtonActionTranslation(sender);
    }
    void onButtonActionHideKeyboard(std::shared_ptr<ui::Control>) { m_panels->onButtonActionHideKeyboard(); }
    void onButtonActionSubmitQuestion(std::shared_ptr<ui::Control>) {
        m_panels->onButtonActionSubmitQuestion();
    }

    core::Dictionary onRequestScanProductAction() override { return {{"barCode", m_str_barCode}}; }
    void onResponseScanProductSuccess(std::shared_ptr<BRVProductData> product) override {
        receiveProduct(std::move(product));
    }
    void onResponseScanProductFailWith404() override;

    core::Dictionary onRequestGetProductDetailAction() override { return {{"productID", m_str_productID}}; }
    void onResponseGetProductDetailSuccess(std::shared_ptr<BRVProductData> product) override {
        receiveProduct(std::move(product));
    }

    // The not-found alert: any button leaves the screen.
    void clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>& alert, int index) override;

    // The layout's views, which the panels work on.
    std::shared_ptr<ui::Label> m_label_productName;
    std::shared_ptr<ui::View> m_view_rate;
    std::shared_ptr<ui::View> m_view_productInfo;
    std::shared_ptr<ui::View> m_view_product;
    std::shared_ptr<ui::View> m_view_content;
    std::shared_ptr<ui::View> m_view_question;
    std::shared_ptr<ui::ImageView> m_imgV_product;
    std::shared_ptr<ui::Label> m_label_description;
    std::shared_ptr<ui::TextView> m_textField;
    std::shared_ptr<ui::StarRatingControl> m_control_starRate;
    std::shared_ptr<ui::Button> m_btn_rate;
    std::shared_ptr<ui::Button> m_btn_submit;

    std::shared_ptr<BRVProductInfoTabs> m_tabs;
    std::shared_ptr<BRVProductInfoPanels> m_panels;
    std::shared_ptr<BRVProductData> m_data_product;
    std::shared_ptr<BRVGetProductDetailAction> m_action_productDetail;
    std::shared_ptr<BRVScanProductAction> m_action_scanProduct;
};
