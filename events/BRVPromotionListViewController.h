#pragma once

#include "platform/ui/Carousel.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/PageControl.h"
#include "server/actions/BRVPromotionListAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

class BRVPromotionListCell;

// The promotions on a wrapping ring of cards, the middle one bright and its neighbours shaded: all of them,
// or one store's with a back strip. The bar's share button drops down the menu of share targets.
class BRVPromotionListViewController : public BRVBaseViewController,
                                       public ui::LayoutOwner,
                                       public ui::CarouselDataSource,
                                       public ui::CarouselDelegate,
                                       public BRVPromotionListActionDelegate {
public:
    // A card's buttons carry its index above this tag.
    static constexpr int cardButtonTagBase = 1000;
    static constexpr double cardWidth = 235;
    static constexpr int visibleCards = 3;
    static constexpr int ringSlots = 4;
    // The pages go on after the finger lifts at a tenth of its speed.
    static constexpr double carouselFlingFactor = 0.1;
    static constexpr double shareMenuOpenHeight = 163;
    static constexpr double shareMenuSlideSeconds = 0.3;

    static constexpr std::string_view name = "BRVPromotionListViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // Empty: every promotion; else that store's, with a back strip.
    std::string m_str_storeID;

    // The strip at the top, below the share menu.
    void createBackButton() override;
    void rightDrawerButtonPress(std::shared_ptr<ui::Control> sender) override;

protected:
    void viewDidLoad() override;

private:
    bool isStoreMode() const;
    std::shared_ptr<BRVPromotionData> promotionAt(int index) const;
    std::shared_ptr<BRVPromotionListCell> cardAt(int index) const;
    std::shared_ptr<BRVPromotionListCell> makeCard(int index);
    // The middle card bright, its neighbours on the ring shaded.
    void shadeAroundCurrentCard(int current);

    void displayShareTypeMenuView();
    void onButtonActionLocalShop(std::shared_ptr<ui::Control> sender);
    void onButtonActionTmall(std::shared_ptr<ui::Control> sender);
    void onButtonActionToShareView(std::shared_ptr<ui::Control> sender);

    int numberOfItems(ui::Carousel&) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel&, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return cardWidth; }
    double valueForOption(ui::Carousel&, ui::CarouselOption option, double defaultValue) override;
    void carouselDidScroll(ui::Carousel& carousel) override;

    core::Dictionary onRequestPromotionListAction() override;
    void onResponsePromotionListSuccess(std::vector<std::shared_ptr<BRVPromotionData>> promotions) override;

    bool m_bool_isShow{false};
    std::shared_ptr<ui::Carousel> m_iCarousel;
    std::shared_ptr<ui::PageControl> m_pageControl;
    std::shared_ptr<ui::View> m_view_shareType;
    std::shared_ptr<BRVPromotionListAction> m_action_promotionList;
    std::vector<std::shared_ptr<BRVPromotionData>> m_arr_promotionList;
};
