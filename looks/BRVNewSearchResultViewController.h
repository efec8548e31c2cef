#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "server/actions/BRVFilterByCategoryAction.h"
#include "server/actions/BRVGetGuessLooksAction.h"
#include "server/actions/BRVSearchAction.h"
#include "shell/BRVBaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Looks found by keyword, by category or as guesses for a look, on two carousels. The paged modes
// split the pages between them: odd pages above, even pages below.
class BRVNewSearchResultViewController : public BRVBaseViewController,
                                         public ui::LayoutOwner,
                                         public BRVSearchActionDelegate,
                                         public BRVFilterByCategoryActionDelegate,
                                         public BRVGetGuessLooksActionDelegate,
                                         public ui::AlertViewDelegate,
                                         public ui::CarouselDataSource,
                                         public ui::CarouselDelegate {
public:
    static constexpr double lookItemWidth = 179;
    static constexpr int visibleItemCount = 30;
    // The guess-you-like looks the upper carousel takes; the rest go below.
    static constexpr size_t guessLooksOnTop = 3;

    static constexpr std::string_view name = "BRVNewSearchResultViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    enum class Mode { Keyword, Category, GuessYouLike };
    // How many looks the upper and the lower carousel hold when complete: odd pages above, even below.
    static std::pair<int, int> totalsOfSides(int total, int pageSize);
    // Chosen by the entry fields: a keyword, else a category name, else a look id.
    Mode mode() const;

    void createBackButton() override;
    void rightDrawerButtonPress(std::shared_ptr<ui::Control> sender) override;

    core::Dictionary onRequestSearchActionUP() override {
        return pageParameters("keyword", m_str_keyword, true);
    }
    core::Dictionary onRequestSearchActionDOWN() override {
        return pageParameters("keyword", m_str_keyword, false);
    }
    void onResponseSearchSuccess(const std::shared_ptr<BRVLookPageData>& page) override { receivePage(page); }
    void onResponseSearchFail() override { forgetPagesInFlight(); }
    void onResponseSearchNoNetFail() override { forgetPagesInFlight(); }

    core::Dictionary onRequestFilterByCategoryActionUp() override {
        return pageParameters("categoryID", m_int_categoryID, true);
    }
    core::Dictionary onRequestFilterByCategoryActionDown() override {
        return pageParameters("categoryID", m_int_categoryID, false);
    }
    void onResponseFilterByCategorySuccess(const std::shared_ptr<BRVLookPageData>& page) override {
        receivePage(page);
    }
    void onResponseFilterByCategoryFail() override { forgetPagesInFlight(); }
    void onResponseFilterByCategoryNoNetFail() override { forgetPagesInFlight(); }

    core::Dictionary onRequestGetGuessLooksDataAction() override { return {{"lookID", m_int_categoryID}}; }
    void onResponseGetGuessLooksDataSuccess(const std::vector<std::shared_ptr<BRVLookData>>& looks) override;

    int numberOfItems(ui::Carousel& carousel) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel& carousel, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return lookItemWidth; }
    double valueForOption(ui::Carousel& carousel, ui::CarouselOption option, double defaultValue) override;
    void carouselDidEndScrollingAnimation(ui::Carousel& carousel) override;
    void didSelectItem(ui::Carousel& carousel, int index) override;

    void onButtonActionWebPage(std::shared_ptr<ui::Control> sender);
    void clickedButtonAtIndex(const std::shared_ptr<ui::AlertView>& alert, int index) override;

    // Set by the router before the view loads: a keyword, a category, or a look id with neither name.
    std::string m_str_keyword;
    int32_t m_int_categoryID{0};
    std::string m_str_categoryName;

protected:
    void viewDidLoad() override;

private:
    bool isUpper(const ui::Carousel& carousel) const { return &carousel == m_iCarousel_top.get(); }
    std::vector<std::shared_ptr<BRVLookData>>& looksOf(const ui::Carousel& carousel) {
        return isUpper(carousel) ? m_arr_top : m_arr_bottom;
    }
    // The side's next page: one past the last it received, pages alternating between the sides.
    int nextPage(bool upper) const { return (upper ? m_int_pageNumber_up : m_int_pageNumber_down) + 2; }
    core::Dictionary pageParameters(const char* key, core::Value value, bool upper) const;

    void startPagedMode();
    void startGuessYouLikeMode();
    // Asks the side's next page unless that page is already on its way.
    void requestPage(bool upper);
    void receivePage(const std::shared_ptr<BRVLookPageData>& page);
    void splitTotalBetweenSides();
    void forgetPagesInFlight();
    void setWebLinkHidden(bool hidden);
    void setUpCarousel(const std::shared_ptr<ui::Carousel>& carousel);

    int m_int_pageSize{3};
    // The last page each carousel received.
    int m_int_pageNumber_up{-1};
    int m_int_pageNumber_down{0};
    int m_int_totalCount{0};
    // How many looks each carousel holds when complete.
    int m_int_totalCount_up{0};
    int m_int_totalCount_down{0};

    std::vector<std::shared_ptr<BRVLookData>> m_arr_top;
    std::vector<std::shared_ptr<BRVLookData>> m_arr_bottom;
    std::vector<std::shared_ptr<BRVLookData>> m_arr_searchResult;

    std::shared_ptr<BRVSearchAction> m_action_search_top;
    std::shared_ptr<BRVSearchAction> m_action_search_bottom;
    std::shared_ptr<BRVFilterByCategoryAction> m_action_category_top;
    std::shared_ptr<BRVFilterByCategoryAction> m_action_category_bottom;
    std::shared_ptr<BRVGetGuessLooksAction> m_action_getGuessLooks;

    std::shared_ptr<ui::Carousel> m_iCarousel_top;
    std::shared_ptr<ui::Carousel> m_iCarousel_bottom;
    std::shared_ptr<ui::Label> m_label_keyword;
    std::shared_ptr<ui::Label> m_label_noResult;
    std::shared_ptr<ui::Button> m_btn_webPage;
    std::shared_ptr<ui::Label> m_label_webPage;
    std::shared_ptr<ui::Label> m_label_resultCount;

    // The page each side has asked for and not received yet; 0 for none.
    int m_int_pageInFlight_up{0};
    int m_int_pageInFlight_down{0};
};
