/*
 * Checks every screen that has a tall layout against the table below, using the helpers of
 * TallLayoutChecks. The first test fails with the file names of any "_i5" layout whose registered
 * screen the table leaves out. The second loads each listed screen with both layouts and compares
 * every paired view's frame: the table's frame where it names the view, the plain frame elsewhere.
 * The third checks the product screen's heading band. Each test depends on SetUp having registered
 * the screen classes first.
 */
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVLikeViewController.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/BRVProductInfoViewController.h"
#include "looks/LooksClasses.h"
#include "tests/looks/TallLayoutChecks.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using tall_layouts::make;
using tall_layouts::TallScreen;

// Frames are x, y, width, height, keyed by an object's id or outlet. Every key must match an
// object of the plain layout, or the check reports that a name of the table names no object. Most
// root views grow to 504 points high; the new cosmetic screen's grows to 568.
const TallScreen tallScreens[] = {
    {"BRVNewCosmeticViewController",
     make<BRVNewCosmeticViewController>,
     {
         {"view", {0, 0, 320, 568}},
         {"m_label_day", {20, 14, 60, 24}},
         {"m_label_month", {80, 20, 80, 16}},
         {"m_icarousel", {0, 54, 320, 370}},
         {"m_pageControl", {0, 440, 320, 20}},
     }},
    {"BRVCosmeticDetailViewController",
     make<BRVCosmeticDetailViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"m_textView_description", {42, 344, 268, 156}},
         {"m_scrollView_bottom", {0, 344, 320, 156}},
         {"m_view_product", {220, 0, 278, 156}},
         {"productBackground", {0, 0, 278, 156}},
         {"productToggle", {0, 0, 22, 156}},
         {"m_imgV_product", {30, 10, 126, 126}},
         {"m_btn_productDetail", {30, 10, 126, 126}},
         {"m_label_productName", {166, 8, 104, 36}},
         {"m_label_productCode1", {166, 46, 104, 16}},
         {"m_label_productCode2", {166, 62, 104, 16}},
     }},
    {"BRVNewSearchViewController",
     make<BRVNewSearchViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"keyboardDismissButton", {0, 0, 320, 504}},
         {"categoryTitle", {15, 102, 290, 20}},
         {"m_iCarousel", {0, 126, 320, 150}},
         {"m_iCarousel_bottom", {0, 306, 320, 150}},
     }},
    {"BRVNewSearchResultViewController",
     make<BRVNewSearchResultViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"m_label_resultCount", {15, 80, 290, 0}},
         {"m_iCarousel_top", {0, 84, 320, 170}},
         {"m_iCarousel_bottom", {0, 262, 320, 170}},
         {"m_label_noResult", {25, 124, 270, 80}},
         {"m_label_webPage", {15, 462, 170, 24}},
         {"m_btn_webPage", {190, 462, 115, 24}},
     }},
    {"BRVLikeViewController",
     make<BRVLikeViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"m_iCarousel_top", {0, 48, 320, 170}},
         {"m_iCarousel_bottom", {0, 246, 320, 170}},
         {"m_label_noLikes", {25, 190, 270, 60}},
     }},
    {"BRVProductInfoViewController",
     make<BRVProductInfoViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"m_view_content", {10, 104, 236, 158}},
         {"m_btn_rate", {254, 104, 56, 48}},
         {"questionButton", {254, 159, 56, 48}},
         {"buyButton", {254, 214, 56, 48}},
         {"heading", {0, 2, 320, 30}},
     }},
};

class TallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::UiDriver::prepareUi();
        // Must come after the UI is prepared and before the listing test runs: unlistedTallLayouts
        // skips any base name the class registry lacks, so an unregistered screen's layout would
        // pass without being checked.
        registerLooksClasses();
    }
};

TEST_F(TallLayoutTest, EveryTallLayoutIsAnOverlayOfItsPlainLayout) {
    // Comparing with an empty vector makes a failure print the unlisted file names.
    EXPECT_EQ(tall_layouts::unlistedTallLayouts(tallScreens), std::vector<std::string>{});
}

TEST_F(TallLayoutTest, TallLayoutsMoveTheirNamedViewsAndKeepEveryOtherFrame) {
    for (auto& screen : tallScreens)
        tall_layouts::expectTallFrames(screen);
}

// The product screen's back strip sits 35 points lower on a tall screen.
TEST_F(TallLayoutTest, TheBandAboveTheProductsLowerStripHoldsTheHeading) {
    // With tallStripY 35, the heading must end at or above 35 and be at least 24 high; the table's
    // "heading" frame {0, 2, 320, 30} ends at 32. Every other view must satisfy y - 68 ≥ plainY -
    // 33, so it sits at least as far below the strip as it does on the plain layout.
    tall_layouts::expectHeadingInTheBand(
        {"BRVProductInfoViewController", make<BRVProductInfoViewController>, 35});
}

} // namespace
