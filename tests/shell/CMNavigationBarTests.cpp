/*
 * Checks CMNavigationBar in four areas: it asks for a redraw only on real changes, draws its
 * picture with a fading shadow beneath, reports a fixed size, and limits which points it answers
 * for. The drawing and hit tests show a screen through the harness; the pixel test reads the
 * window's rendered image. The size test uses bars outside any window and sets their background
 * through UINavigationBarImage.
 */
#include "shell/CMNavigationBar.h"
#include "shell/UINavigationBarImage.h"
#include "tests/support/ScreenHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::PlainScreen;
using CMNavigationBarTest = testing_support::ScreenTest;

TEST_F(CMNavigationBarTest, BarImageAndCornersAskForRedrawOnlyOnChange) {
    auto bar = std::make_shared<CMNavigationBar>();
    auto picture = ui::Image::named("navBar_bg");

    // markDisplayed clears the pending redraw, so each needsDisplay reflects only the call just
    // before it. The same picture a second time, or the corner setting it already has, asks for no
    // redraw.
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

// A screen on plain white ground, without the background picture.
class WhiteScreen : public PlainScreen {
protected:
    // Replaces the background picture with plain white, giving a uniform ground against which the
    // shadow's fading can be measured.
    void createViewBackgroud() override { view()->setBackgroundColor(ui::Color::whiteColor()); }
};

TEST_F(CMNavigationBarTest, BarDrawsItsPictureAndAShadowOverTheScreenJustUnderIt) {
    show(std::make_shared<WhiteScreen>());
    auto bar = navigation->navBar();
    // The bar has no picture until it is first drawn; rendering the window sets it.
    EXPECT_FALSE(bar->backgroundImage());

    auto drawn = window->renderToImage();
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(bar->backgroundImage());
    EXPECT_EQ(bar->backgroundImage()->name, "navBar_bg");
    EXPECT_TRUE(bar->backgroundImage()->bitmap);
    // Down the middle of the screen from the bar's lower edge: dark just under it, lighter point by point,
    // the white ground from a few points down.
    double scale = drawn->width() / window->bounds().width();
    auto edge = bar->convertRectTo(bar->bounds(), nullptr);
    auto redAt = [&](double pointsBelow) {
        auto y = static_cast<int>((edge.maxY() + pointsBelow) * scale);
        // Takes the top eight bits of the packed pixel, the channel this test treats as red; the
        // white ground reads 255.
        return static_cast<int>(drawn->pixelAt(static_cast<int>(edge.midX() * scale), y) >> 24);
    };
    // Samples at 0.25, 1.25 and 2.25 points below the edge must rise strictly, since sorted with
    // no equal neighbours means strictly increasing. By 6 points the value reaches white, so the
    // shadow ends within 6 points.
    std::vector<int> fading{redAt(0.25), redAt(1.25), redAt(2.25), redAt(6)};
    EXPECT_LT(fading.front(), 224) << "the shadow just under the bar";
    EXPECT_TRUE(std::is_sorted(fading.begin(), fading.end()) &&
                std::adjacent_find(fading.begin(), fading.end()) == fading.end())
        << testing::PrintToString(fading);
    EXPECT_EQ(redAt(6), 255) << "the ground past the shadow";
    EXPECT_EQ(redAt(30), 255) << "the ground further down";
}

TEST_F(CMNavigationBarTest, BarMeasuresTheAppSizeOnceTheDefaultBackgroundIsSet) {
    ui::NavigationBar plain;
    UINavigationBarImage::setDefaultBackground(plain);
    EXPECT_TRUE(UINavigationBarImage::isUsedCustomerBg(plain));
    EXPECT_EQ(plain.backgroundColor(), ui::Color::clear());

    CMNavigationBar bar;
    // Whatever size is offered, the bar reports 320 by 33, both before and after its background is
    // cleared with nullopt.
    EXPECT_EQ(bar.sizeThatFits({414, 44}), (ui::Size{320, 33}));
    UINavigationBarImage::setBackground(bar, std::nullopt);
    EXPECT_FALSE(UINavigationBarImage::isUsedCustomerBg(bar));
    EXPECT_EQ(bar.sizeThatFits({414, 44}), (ui::Size{320, 33}));
}

TEST_F(CMNavigationBarTest, BarAnswersOnlyPointsInsideIt) {
    show(std::make_shared<PlainScreen>());
    auto bar = navigation->navBar();
    ui::Event event{loop().uptime()};
    // A point just above the top, and one at y 33 (the bar's height), fall outside. The bar
    // answers for its own empty areas and passes a point over a button on to that button.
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
    // Exactly one right press, so neither menu tap at the same instant was delivered to the right
    // button.
    EXPECT_EQ(plain->rightPresses, 1);
}

} // namespace
