/*
 * Tests the product slide view on its own. Three slides in a frame 320 wide and 120 high are laid
 * into its scroll view, and a SlideTaps delegate records the index of each tapped picture.
 */
#include "looks/BRVProductInfoView.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

// A recorder of the slide view's taps.
class SlideTaps final : public BRVProductInfoViewDelegate {
public:
    // Appends each tapped index, so the vector keeps taps in order.
    void productInfoViewImagePager(BRVProductInfoView&, unsigned index) override { taps.push_back(index); }
    std::vector<unsigned> taps;
};

class BRVProductInfoViewTest : public testing_support::ScreenTest {};

TEST_F(BRVProductInfoViewTest, TheSlideViewLaysItsPicturesSideBySideAndTellsWhichWasTapped) {
    show(std::make_shared<testing_support::PlainScreen>("home"));
    auto slides = std::make_shared<BRVProductInfoView>(
        ui::Rect{0, 100, 320, 120},
        std::vector<BRVProductInfoView::Slide>{{"一", ""}, {"二", ""}, {"三", ""}});
    auto taps = std::make_shared<SlideTaps>();
    slides->setDelegate(taps);
    home->view()->addSubview(slides);
    // Lays out now so the frames below are read after layout.
    slides->layoutIfNeeded();
    auto scroll = slides->scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->contentSize(), (ui::Size{576, 120}));
    ASSERT_EQ(scroll->subviews().size(), 3u);
    // The content is 576 = 3 × 192 wide, so the second picture starts one page in, at 192. Being
    // 182 wide, it leaves 10 points before the next page.
    EXPECT_EQ(scroll->subviews()[1]->frame(), (ui::Rect{192, 0, 182, 120}));
    ASSERT_TRUE(driver->tap(scroll->subviews()[1]));
    EXPECT_EQ(taps->taps, std::vector<unsigned>{1});
}

} // namespace
