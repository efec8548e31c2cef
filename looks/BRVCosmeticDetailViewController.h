#pragma once

#include "looks/GrayPageControl.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "server/actions/BRVGetLookDetailAction.h"
#include "server/actions/BRVLikeAction.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVStepData.h"
#include "shell/BRVBaseViewController.h"
#include "shell/OverScrollOpener.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One look taught step by step: a carousel of the steps with a trailing blank item that opens the
// guess-you-like results, the current step's text and product, a like button and a share-target menu.
class BRVCosmeticDetailViewController : public BRVBaseViewController,
                                        public ui::LayoutOwner,
                                        public BRVGetLookDetailActionDelegate,
                                        public BRVLikeActionDelegate,
                                        public ui::CarouselDataSource,
                                        public ui::CarouselDelegate {
public:
    static constexpr double itemWidthPoints = 320;
    static constexpr double shareMenuOpenHeight = 163;

    static constexpr std::string_view name = "BRVCosmeticDetailViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // Set by the router before the view loads.
    int32_t m_int_lookID{0};

    // The share button of the bar opens or closes the share-target menu.
    void rightDrawerButtonPress(std::shared_ptr<ui::Control> sender) override;
    void displayShareTypeMenuView();

    void onButtonActionShowOrHidden(std::shared_ptr<ui::Control> sender);
    void onButtonActionProductDetail(std::shared_ptr<ui::Control> sender);
    void onButtonActionToShareView(std::shared_ptr<ui::Control> sender);
    void onButtonActionLikeIt(std::shared_ptr<ui::Control> sender);

    // What the share screen is given for a share target: "imageUrl" (the current step's picture),
    // "content", "itemTitle" and "shareType". None while no look is held.
    std::optional<core::Dictionary> shareContentDict(int shareType) const;

    core::Dictionary onRequestGetLookDetailDataAction() override;
    void onResponseGetLookDetailDataSuccess(const std::shared_ptr<BRVLookData>& look) override;

    core::Dictionary onRequestLikeAction() override;
    void onResponseLikeSuccess(const core::Dictionary& counts) override;

    void initiCarouselView();

    // The steps followed by one blank item.
    int numberOfItems(ui::Carousel&) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel&, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return itemWidthPoints; }
    double valueForOption(ui::Carousel&, ui::CarouselOption option, double defaultValue) override;
    void carouselDidScroll(ui::Carousel& carousel) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    int stepCount() const { return static_cast<int>(m_arr_steps.size()); }
    void showStep(int index);
    void showProduct(const BRVProductData& product);
    // The guesses for this look.
    void openGuessYouLike();

    bool m_bool_isShow{false};
    std::shared_ptr<BRVLookData> m_data_look;
    std::vector<std::shared_ptr<BRVStepData>> m_arr_steps;
    std::shared_ptr<BRVGetLookDetailAction> m_action_getLookDetail;
    std::shared_ptr<BRVLikeAction> m_action_like;

    std::shared_ptr<ui::Carousel> m_iCarousel;
    std::shared_ptr<GrayPageControl> m_pageControl;
    std::shared_ptr<ui::Label> m_label_title;
    std::shared_ptr<ui::Label> m_label_likes;
    std::shared_ptr<ui::Label> m_label_stepNum;
    std::shared_ptr<ui::TextView> m_textView_description;
    std::shared_ptr<ui::ScrollView> m_scrollView_bottom;
    std::shared_ptr<ui::View> m_view_product;
    std::shared_ptr<ui::ImageView> m_imgV_product;
    std::shared_ptr<ui::Label> m_label_productName;
    std::shared_ptr<ui::Button> m_btn_productDetail;
    std::shared_ptr<ui::View> m_view_shareType;
    std::shared_ptr<ui::Label> m_label_showType;
    std::shared_ptr<ui::Label> m_label_stepContent;
    std::shared_ptr<ui::Label> m_label_productCode1;
    std::shared_ptr<ui::Label> m_label_productCode2;

    // Dragging past the last step opens the guesses.
    OverScrollOpener m_overScroll;
};
