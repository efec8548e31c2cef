/*
 * Declares the home screen controller. It is its own carousel data source and delegate, and the
 * delegate of both server actions it starts: recommendations and likes. Its constants fix the
 * carousel's item width, its visible item count and the common-param key for the new-look count.
 */
#pragma once

#include "looks/BRVNewCosmeticPageControl.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "server/actions/BRVGetRecommendsAction.h"
#include "server/actions/BRVLooksLikeAction.h"
#include "shell/BRVBaseViewController.h"
#include "shell/OverScrollOpener.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BRVNewCosmeticCell;

// The home screen: the recommended looks on a carousel, then one blank item that stands for the search.
class BRVNewCosmeticViewController : public BRVBaseViewController,
                                     public ui::LayoutOwner,
                                     public BRVGetRecommendsActionDelegate,
                                     public BRVLooksLikeActionDelegate,
                                     public ui::CarouselDataSource,
                                     public ui::CarouselDelegate {
public:
    // Width of every carousel item, the blank one included, returned by itemWidth.
    static constexpr double itemWidthPoints = 244;
    // Reported for the carousel's VisibleItems option.
    static constexpr int visibleItemCount = 3;
    // Common-param key holding how many new looks the last recommendations reply brought; the
    // badge title is read from it.
    static constexpr const char* newLookCountKey = "BRV_NEWLOOKLIKEIDS_TAG";

    static constexpr std::string_view name = "BRVNewCosmeticViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    void rightDrawerButtonPress(std::shared_ptr<ui::Control> sender) override;
    void onButtonActionLikeIt(std::shared_ptr<ui::Control> sender);

    // The recommendations request is sent with no parameters.
    core::Dictionary onRequestGetRecommendsDataAction() override { return {}; }
    void onResponseGetRecommendsDataSuccess(const std::vector<std::shared_ptr<BRVLookData>>& looks) override;

    core::Dictionary onRequestLooksLikeAction() override;
    // Reads LookTag, Likes and HadFavorited from the reply.
    void onResponseLooksLikeSuccess(const core::Dictionary& counts) override;

    void initiCarouselView();
    // A further badge over the menu button with the number of new looks.
    void createNewLookNumberView();

    int numberOfItems(ui::Carousel&) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel&, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return itemWidthPoints; }
    double valueForOption(ui::Carousel&, ui::CarouselOption option, double defaultValue) override;
    void carouselDidScroll(ui::Carousel& carousel) override;
    void didSelectItem(ui::Carousel&, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // These helpers index the looks; the blank item at lookCount() maps to no look and no cell.
    int lookCount() const;
    std::shared_ptr<BRVLookData> lookAt(int index) const;
    std::shared_ptr<BRVNewCosmeticCell> cellAt(int index) const;
    std::shared_ptr<BRVNewCosmeticCell> makeLookCell(int index);
    // The centre look with its whole bottom strip, its neighbours cut and shadowed.
    void dressItemsAroundCentre();

    // Outlets filled from the layout through layoutConnections; they may stay null, so every use
    // checks them.
    std::shared_ptr<ui::Carousel> m_icarousel;
    std::shared_ptr<BRVNewCosmeticPageControl> m_pageControl;
    std::shared_ptr<ui::Label> m_label_day;
    std::shared_ptr<ui::Label> m_label_month;
    std::shared_ptr<BRVGetRecommendsAction> m_action_getRecommends;
    std::shared_ptr<BRVLooksLikeAction> m_action_looklike;
    // None until the first reply.
    std::optional<std::vector<std::shared_ptr<BRVLookData>>> m_arr_looks;
    // The lookID of the look being liked, set just before each like request.
    std::string m_str_lookID;
    // Reported as the carousel's Wrap option, as 1 for true and 0 for false.
    bool m_bool_wrap{false};
    // Dragging past the last look opens the search.
    OverScrollOpener m_overScroll;
};
