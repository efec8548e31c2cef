/*
 * Checks two view helpers: UIImageViewScrollview, which can refuse to let a scroll indicator fade,
 * and UIViewScreenshot, which renders a view and looks for map views. The fixture prepares the UI
 * on top of the event-loop fixture, and TearDown clears the alpha rule so no later test inherits
 * it. The first test calls keepsAlpha directly on hand-built scroll views. The next two install
 * the rule and watch real indicators after a flash and three seconds of loop time. The screenshot
 * tests check the pixel scale, and the logged message for a view with no width.
 */
#include "member/UIImageViewScrollview.h"
#include "member/UIViewScreenshot.h"
#include "platform/core/Log.h"
#include "platform/ui/Autoresizing.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

class ShareViewCategoryTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
    }
    void TearDown() override {
        // install() sets this hook process-wide, so it must be reset here or a later test would
        // still see indicators refuse to fade.
        ui::ImageView::installAlphaRule({});
        LoopTest::TearDown();
    }
};

// Only the two "Overfull" rows expect true. Each other row changes one thing from an overfull row:
// the content fits, the tag or mask differs, the bar is too wide or not tall enough, the alpha is
// 1 rather than 0, or the bar's shape doesn't match the tag's direction.
TEST_F(ShareViewCategoryTest, AFadeIsRefusedOnlyForTheIndicatorOfATaggedScrollViewWhoseTextDoesNotFit) {
    struct Case {
        const char* name;
        int parentTag;
        unsigned mask;
        ui::Size bar;
        ui::Size content; // the parent is 100 x 100
        double alpha;
        bool keeps;
    };
    const Case cases[] = {
        {"verticalOverfull", 836913, ui::FlexibleLeftMargin, {3, 40}, {100, 300}, 0, true},
        {"verticalFits", 836913, ui::FlexibleLeftMargin, {3, 40}, {100, 100}, 0, false},
        {"verticalOtherTag", 7, ui::FlexibleLeftMargin, {3, 40}, {100, 300}, 0, false},
        {"verticalOtherMask",
         836913,
         ui::FlexibleLeftMargin | ui::FlexibleHeight,
         {3, 40},
         {100, 300},
         0,
         false},
        {"verticalTooWide", 836913, ui::FlexibleLeftMargin, {12, 40}, {100, 300}, 0, false},
        {"verticalNotTall", 836913, ui::FlexibleLeftMargin, {3, 2}, {100, 300}, 0, false},
        {"verticalShownAgain", 836913, ui::FlexibleLeftMargin, {3, 40}, {100, 300}, 1, false},
        {"horizontalOverfull", 836914, ui::FlexibleTopMargin, {40, 3}, {300, 100}, 0, true},
        {"horizontalFits", 836914, ui::FlexibleTopMargin, {40, 3}, {100, 100}, 0, false},
        {"horizontalTagVerticalBar", 836914, ui::FlexibleLeftMargin, {3, 40}, {300, 300}, 0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto parent = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 100, 100});
        parent->setTag(row.parentTag);
        parent->setContentSize(row.content);
        // The bar sits at x 90, y 10 inside the parent, and its size comes from the row, so the
        // width and height limits are tested by shape alone.
        auto bar = std::make_shared<ui::ImageView>(ui::Rect{{90, 10}, row.bar});
        bar->setAutoresizingMask(row.mask);
        parent->addSubview(bar);
        // True means the request to set this alpha is refused and the bar keeps its current alpha.
        EXPECT_EQ(UIImageViewScrollview::keepsAlpha(*bar, row.alpha), row.keeps);
    }
    // This bar has the right shape and mask but no superview, so there is no scroll view whose tag
    // or content could be checked.
    auto loose = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 3, 40});
    loose->setAutoresizingMask(ui::FlexibleLeftMargin);
    EXPECT_FALSE(UIImageViewScrollview::keepsAlpha(*loose, 0)) << "no parent";
}

TEST_F(ShareViewCategoryTest, AShareTextThatDoesNotFitKeepsItsIndicatorAfterTheFlash) {
    UIImageViewScrollview::install();
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    auto text = std::make_shared<ui::ScrollView>(ui::Rect{10, 10, 300, 100});
    text->setTag(UIImageViewScrollview::verticalTag);
    text->setContentSize({300, 400});
    window->addSubview(text);
    // Content 400 tall in a 100-tall view doesn't fit. Normally the flash would fade the bar out
    // within the three seconds, but here it stays at alpha 1.
    text->flashScrollIndicators();
    loop().advance(3);
    ASSERT_NE(text->scrollIndicators().vertical(), nullptr);
    EXPECT_EQ(text->scrollIndicators().vertical()->alpha(), 1);

    // Only the tag changes, so the fade that now reaches 0 shows the tag alone switches the rule
    // off.
    text->setTag(0);
    text->flashScrollIndicators();
    loop().advance(3);
    EXPECT_EQ(text->scrollIndicators().vertical()->alpha(), 0);
}

TEST_F(ShareViewCategoryTest, ATaggedTextViewKeepsItsIndicatorWhileItsTextDoesNotFit) {
    UIImageViewScrollview::install();
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    auto text = std::make_shared<ui::TextView>(ui::Rect{10, 10, 300, 80});
    window->addSubview(text);
    text->setTag(UIImageViewScrollview::verticalTag);
    // Thirty newlines push the text far past the 80-point height, so the inner scroll view's
    // content overflows.
    text->setText(std::string(30, '\n') + "分享");
    text->flashScrollIndicators();
    loop().advance(3);
    // A text view's indicator lives on its inner scroll view, which is why the bar is reached
    // through scrollView().
    auto bar = text->scrollView()->scrollIndicators().vertical();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->alpha(), 1);

    // The same overflowing text is set again, so the second flash differs from the first only by
    // the cleared tag.
    text->setText(std::string(30, '\n') + "分享");
    text->setTag(0);
    text->flashScrollIndicators();
    loop().advance(3);
    EXPECT_EQ(bar->alpha(), 0) << "untagged, the indicator fades";
}

TEST_F(ShareViewCategoryTest, AScreenshotIsTheViewAtTheScreensScaleAndNothingWithoutASize) {
    auto card = std::make_shared<ui::View>(ui::Rect{20, 40, 150, 80});
    card->setBackgroundColor(ui::Color::rgba(1, 0, 0));
    auto picture = UIViewScreenshot::screenshot(*card);
    ASSERT_TRUE(picture.has_value());
    // A 150 x 80 frame gives 300 x 160 pixels, which is the frame at a scale of 2.
    EXPECT_EQ(picture->width(), 300);
    EXPECT_EQ(picture->height(), 160);
    // The centre pixel is opaque red in the order red, green, blue, then alpha in the low byte.
    EXPECT_EQ(picture->pixelAt(150, 80), 0xFF0000FFu);

    std::vector<std::string> lines;
    // The sink collects log lines into a local vector so the failure message can be compared word
    // for word.
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    // A zero-width frame yields no picture and exactly one log line naming the class and the
    // frame.
    auto empty = std::make_shared<ui::Label>(ui::Rect{5, 6, 0, 20});
    EXPECT_FALSE(UIViewScreenshot::screenshot(*empty).has_value());
    // The sink captures lines by reference, so it is removed before lines can go out of scope.
    core::Log::setSink({});
    EXPECT_EQ(lines,
              (std::vector<std::string>{"UIGraphicsGetCurrentContext is nil. You may have a UIView (Label) "
                                        "with no really frame ({{5, 6}, {0, 20}})"}));
}

TEST_F(ShareViewCategoryTest, AMapIsFoundAmongViewsByItsClass) {
    auto plain = std::make_shared<ui::View>();
    // A null entry is passed over, and a list with no MapView instance gives false.
    EXPECT_FALSE(UIViewScreenshot::isMapViewInSubviews({plain, nullptr}));
    EXPECT_TRUE(UIViewScreenshot::isMapViewInSubviews({plain, std::make_shared<ui::MapView>()}));
}

} // namespace
