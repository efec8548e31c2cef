/*
 * Tests two page controls: GrayPageControl and BRVNewCosmeticPageControl. Each dot is a subview
 * holding one image view. dotImages() reads each dot's picture name and checks that its image view
 * sits at (-1.5, -1.5) and is 10 by 10. GrayPageControl marks the current page with the active
 * picture among inactive ones and takes no touches. The home control ends with the search dot,
 * which stays the search dot even when it is current. It also redraws only the dots whose picture
 * changes.
 */
#include "looks/BRVNewCosmeticPageControl.h"
#include "platform/core/Device.h"
#include "platform/ui/ImageView.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::UiDriver::prepareUi();
        // Every test runs with the device's system version fixed.
        core::Device::setSystemVersion("10.3");
    }

    // The picture name each dot shows, in order.
    static std::vector<std::string> dotImages(const ui::PageControl& control) {
        std::vector<std::string> names;
        for (auto& dot : control.subviews()) {
            // at(0) throws if a dot has no subview, and the test fails with that exception.
            auto imageView = std::dynamic_pointer_cast<ui::ImageView>(dot->subviews().at(0));
            names.push_back(imageView->image().name);
            EXPECT_EQ(imageView->frame(), (ui::Rect{-1.5, -1.5, 10, 10}));
        }
        return names;
    }
};

TEST_F(PageControlTest, CurrentPageShowsTheActiveDot) {
    auto made = std::make_shared<GrayPageControl>(ui::Rect{0, 0, 100, 20});
    auto& control = *made;
    control.setNumberOfPages(4);
    control.setCurrentPage(2);
    EXPECT_EQ(dotImages(control),
              (std::vector<std::string>{"pageControl_dot_inactive", "pageControl_dot_inactive",
                                        "pageControl_dot_active", "pageControl_dot_inactive"}));
    // The control takes no touches, so it can only be changed by code.
    EXPECT_FALSE(control.isUserInteractionEnabled());
}

TEST_F(PageControlTest, HomeDotsEndWithTheSearchDotEvenWhenCurrent) {
    auto made = std::make_shared<BRVNewCosmeticPageControl>(ui::Rect{0, 0, 100, 20});
    auto& control = *made;
    control.setNumberOfPages(3);
    // With no page set yet, the first dot is the active one.
    EXPECT_EQ(dotImages(control),
              (std::vector<std::string>{"pageControl_dot_active", "pageControl_dot_inactive",
                                        "pageControl_dot_search"}));
    control.setCurrentPage(2);
    EXPECT_EQ(dotImages(control).back(), "pageControl_dot_search");
    // Zero pages leaves no dots at all.
    control.setNumberOfPages(0);
    EXPECT_TRUE(control.subviews().empty());
}

// A scroll sets the current page on every frame: only the dots whose picture changes are drawn again.
TEST_F(PageControlTest, SettingThePageRedrawsOnlyTheDotsThatChange) {
    auto made = std::make_shared<BRVNewCosmeticPageControl>(ui::Rect{0, 0, 100, 20});
    auto& control = *made;
    control.setNumberOfPages(4);
    control.setCurrentPage(1);
    // Each dot's displayStamp, read before and after a page change, shows which image views were
    // drawn again.
    auto stamps = [&] {
        std::vector<std::uint64_t> stamps;
        for (auto& dot : control.subviews())
            stamps.push_back(dot->subviews().at(0)->displayStamp());
        return stamps;
    };
    auto before = stamps();
    // Setting the page that is already current redraws nothing.
    control.setCurrentPage(1);
    EXPECT_EQ(stamps(), before);
    // Moving from page 1 to page 2 redraws only dots 1 and 2, the old active dot and the new one.
    control.setCurrentPage(2);
    auto after = stamps();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    EXPECT_NE(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]) << "the search dot stays";
}

TEST_F(PageControlTest, OneImageViewPerDotAfterManyUpdates) {
    auto made = std::make_shared<GrayPageControl>(ui::Rect{0, 0, 100, 20});
    auto& control = *made;
    control.setNumberOfPages(2);
    // Pages 0, 1, 0, 1, 0 in turn must not pile up image views: each dot keeps exactly one.
    for (int page = 0; page < 5; ++page)
        control.setCurrentPage(page % 2);
    for (auto& dot : control.subviews())
        EXPECT_EQ(dot->subviews().size(), 1u);
}

} // namespace
