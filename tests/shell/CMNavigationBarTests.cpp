#include "shell/CMNavigationBar.h"
#include "shell/UINavigationBarImage.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using testing_support::PlainScreen;
using CMNavigationBarTest = testing_support::ScreenTest;

TEST_F(CMNavigationBarTest, BarImageAndCornersAskForRedrawOnlyOnChange) {
    auto bar = std::make_shared<CMNavigationBar>();
    auto picture = ui::Image::named("navBar_bg");

    bar->markDisplayed();
    bar->setBackgroundImage(picture);
    EXPECT_TRUE(bar->needsDisplay());
    bar->markDisplayed();
    bar->setBackgroundImage(picture);
    EXPECT_FALSE(bar->needsDisplay());
    bar->setRoundedCorners(false);
    EXPECT_FALSE(bar->needsDisplay());
    bar->setRoundedCorners(true);
    EXPECT_TRUE(bar->needsDisplay());
}

TEST_F(CMNavigationBarTest, BarDrawsItsPictureUnderAShadow) {
    show(std::make_shared<PlainScreen>());
    auto bar = navigation->navBar();
    EXPECT_FALSE(bar->backgroundImage());

    ASSERT_TRUE(window->renderToImage());
    ASSERT_TRUE(bar->backgroundImage());
    EXPECT_EQ(bar->backgroundImage()->name, "navBar_bg");
    EXPECT_TRUE(bar->backgroundImage()->bitmap);
    EXPECT_EQ(bar->layer().shadowOpacity, 0.5);
    EXPECT_EQ(bar->layer().shadowOffset, (ui::Size{0, 0}));
    EXPECT_EQ(bar->layer().shadowPath, bar->bounds());
    EXPECT_FALSE(bar->clipsToBounds());
}

TEST_F(CMNavigationBarTest, BarMeasuresTheAppSizeOnceTheDefaultBackgroundIsSet) {
    ui::NavigationBar plain;
    UINavigationBarImage::setDefaultBackground(plain);
    EXPECT_TRUE(UINavigationBarImage::isUsedCustomerBg(plain));
    EXPECT_EQ(plain.backgroundColor(), ui::Color::clear());

    CMNavigationBar bar;
    EXPECT_EQ(bar.sizeThatFits({414, 44}), (ui::Size{320, 33}));
    UINavigationBarImage::setBackground(bar, std::nullopt);
    EXPECT_FALSE(UINavigationBarImage::isUsedCustomerBg(bar));
    EXPECT_EQ(bar.sizeThatFits({414, 44}), (ui::Size{320, 33}));
}

TEST_F(CMNavigationBarTest, BarAnswersOnlyPointsInsideIt) {
    show(std::make_shared<PlainScreen>());
    auto bar = navigation->navBar();
    ui::Event event{loop().uptime()};
    EXPECT_FALSE(bar->hitTest({160, -1}, event));
    EXPECT_FALSE(bar->hitTest({160, 33}, event));
    EXPECT_EQ(bar->hitTest({300, 16}, event), bar);
    auto menu = barButton(home->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(bar->hitTest(menu->convertPointTo(menu->bounds().center(), bar.get()), event), menu);
}

// Each touch is tested at its own point, even two at the same instant.
TEST_F(CMNavigationBarTest, BarButtonsTappedAtOneInstantEachGetTheirOwnTouch) {
    auto plain = std::make_shared<PlainScreen>();
    show(plain, nullptr, false);
    home->createRightMenuButton("common_btn_share");
    auto menu = barButton(home->navigationItem()->leftBarButtonItem());
    auto right = barButton(home->navigationItem()->rightBarButtonItem());

    EXPECT_TRUE(driver->tap(menu));
    EXPECT_TRUE(driver->tap(right));
    EXPECT_TRUE(driver->tap(menu));
    EXPECT_EQ(plain->rightPresses, 1);
}

} // namespace
