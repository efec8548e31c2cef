/*
 * Declares a look search screen that holds a keyword field and two category carousels. One
 * categories request fills a single list that both carousels share. The screen is the data source
 * and delegate of both carousels, so every carousel callback first works out which carousel is
 * asking. The request carries no parameters, and each category tile has a fixed width.
 */
#pragma once

#include "platform/ui/Carousel.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVGetCategoriesAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

// The look search: a keyword field and the look categories on two carousels, the categories at even
// places of the list on the upper one and those at odd places on the lower one.
class BRVNewSearchViewController : public BRVBaseViewController,
                                   public ui::LayoutOwner,
                                   public BRVGetCategoriesActionDelegate,
                                   public ui::TextFieldDelegate,
                                   public ui::CarouselDataSource,
                                   public ui::CarouselDelegate {
public:
    // Every item on both carousels gets this width, through itemWidth, which does not tell the
    // carousels apart.
    static constexpr double categoryItemWidth = 162;
    static constexpr int visibleItemCount = 30;

    // A string_view over a literal, so it can be constexpr; className builds a new std::string
    // from it on each call.
    static constexpr std::string_view name = "BRVNewSearchViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    void createBackButton() override;

    // The categories request is sent with an empty dictionary, so no parameters go out with it.
    core::Dictionary onRequestGetCategoriesDataAction() override { return {}; }
    void onResponseGetCategoriesDataSuccess(
        const std::vector<std::shared_ptr<BRVCategoryData>>& categories) override;

    bool textFieldShouldReturn(ui::TextField& textField) override;
    void onButtonActionResignSearch(std::shared_ptr<ui::Control> sender);
    void onButtonActionHiddenKeyboard(std::shared_ptr<ui::Control> sender);

    // One method serves both carousels; the answer depends on which carousel asks, through isUpper
    // and categoryIndex.
    int numberOfItems(ui::Carousel& carousel) override;
    std::shared_ptr<ui::View> viewForItem(ui::Carousel& carousel, int index,
                                          std::shared_ptr<ui::View> reusing) override;
    double itemWidth(ui::Carousel&) override { return categoryItemWidth; }
    double valueForOption(ui::Carousel& carousel, ui::CarouselOption option, double defaultValue) override;
    void didSelectItem(ui::Carousel& carousel, int index) override;

protected:
    void viewDidLoad() override;

private:
    // Compares addresses, so only the very object held in m_iCarousel counts as upper; any other
    // carousel, m_iCarousel_bottom included, is treated as the lower one.
    bool isUpper(const ui::Carousel& carousel) const { return &carousel == m_iCarousel.get(); }
    // The list index of a carousel's item: 2i above, 2i + 1 below.
    size_t categoryIndex(const ui::Carousel& carousel, int item) const;
    void searchByKeyword();
    void setUpCarousel(ui::Carousel& carousel);

    std::shared_ptr<ui::TextField> m_textField_keyword;
    std::shared_ptr<ui::Carousel> m_iCarousel;
    std::shared_ptr<ui::Carousel> m_iCarousel_bottom;
    std::shared_ptr<BRVGetCategoriesAction> m_action_getCategories;
    // The one list behind both carousels; categoryIndex maps into it. With 5 categories, upper
    // items 0, 1 and 2 are entries 0, 2 and 4, and lower items 0 and 1 are entries 1 and 3.
    std::vector<std::shared_ptr<BRVCategoryData>> m_arr_category;
};
