#pragma once

#include "platform/ui/Carousel.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "server/actions/BRVGetFavoritesAction.h"
#include "server/actions/BRVGetLooksByIDAction.h"
#include "server/actions/BRVSetMyFavoritesAction.h"
#include "shell/BRVBaseViewController.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The liked looks on two carousels, the even places of the list above and the odd ones below. A member
// sees the favourites the server keeps, after the looks liked here while nobody was signed in have been
// handed over; a visitor sees the looks liked here, fresh from the server.
class BRVLikeViewController : public BRVBaseViewController,
                              public ui::LayoutOwner,
                              public BRVGetFavoritesActionDelegate,
                              public BRVSetMyFavoritesActionDelegate,
                              public BRVGetLooksByIDActionDelegate,
                              public ui::CarouselDataSource,
                              public ui::CarouselDelegate {
public:
    static constexpr double lookItemWidth = 178;
    static constexpr int visibleItemCount = 30;
    // The lower carousel starts on its second look when a reply holds more looks than these.
    static constexpr size_t favouritesForLowerJump = 4;
    static constexpr size_t looksByIDForLowerJump = 3;

    static constexpr std::string_view name = "BRVLikeViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    // A heart in place of the title.
    void createNavBar() override;

protected:
    void viewDidLoad() override;

private:
    void initiCarouselView();

    core::Dictionary onRequestSetMyFavoritesAction() override;
    void onResponseSetMyFavoritesSuccess() override;

    core::Dictionary onRequestGetFavoritesDataAction() override { return {}; }
    void onResponseGetFavoritesDataSuccess(const std::vector<std::shared_ptr<BRVLookData>>& looks) override {
        showLooks(looks, favouritesForLowerJump);
    }
    void onResponseGetFavoritesDataFail() override;

    core::Dictionary onRequestGetLooksByIDAction() override { return {}; }
    void onResponseGetLooksByIDSuccess(const std::vector<std::shared_ptr<BRVLookData>>& looks) override {
        showLooks(looks, looksByIDForLowerJump);
    }

    int numberOfItems(ui::Carousel& carousel) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel& carousel, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return lookItemWidth; }
    double valueForOption(ui::Carousel& carousel, ui::CarouselOption option, double defaultValue) override;
    void didSelectItem(ui::Carousel& carousel, int index) override;

    void loadMemberFavourites();
    void loadVisitorLikes();
    void showLooks(const std::vector<std::shared_ptr<BRVLookData>>& looks, size_t lowerJumpAbove);
    void showNoLikes(bool noLikes);
    // The look of a carousel item: upper item i is look 2i, lower item i look 2i + 1.
    std::shared_ptr<BRVLookData> lookAt(const ui::Carousel& carousel, int index) const;

    std::shared_ptr<ui::Carousel> m_iCarousel_top;
    std::shared_ptr<ui::Carousel> m_iCarousel_bottom;
    std::shared_ptr<ui::Label> m_label_noLikes;
    // The local likes (newest first) until a reply replaces them.
    std::vector<std::shared_ptr<BRVLookData>> m_arr_likes;
    std::shared_ptr<BRVGetFavoritesAction> m_action_getFavorites;
    std::shared_ptr<BRVSetMyFavoritesAction> m_action_setMyFav;
    std::shared_ptr<BRVGetLooksByIDAction> m_action_getLooks;
};
