/*
 * Exercises a page control, an editable star rating and display-only widgets. Taps and drags go
 * through a window as touch sequences, and a recorder object collects the page numbers from
 * ValueChanged actions and the ratings from the delegate. The tests check that only user input
 * reports a change and that programmatic setters only update state. A page-control subclass shows
 * that image dots can be kept in step through the overridable setters.
 */
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"

#include <gtest/gtest.h>

namespace {

using ui::TouchPhase;

// Gets both kinds of report: changed as a control action target, starRatingDidChange as the rating
// delegate.
struct Recorder : core::Object, ui::StarRatingControlDelegate {
    std::vector<int> pages;
    std::vector<double> ratings;
    void changed(std::shared_ptr<ui::Control> sender) {
        pages.push_back(std::static_pointer_cast<ui::PageControl>(sender)->currentPage());
    }
    void starRatingDidChange(ui::StarRatingControl&, double rating) override { ratings.push_back(rating); }
};

// Draws its dots with images, as the app's page controls do.
struct ImageDotPageControl : ui::PageControl {
    using PageControl::PageControl;
    // Runs after the base setter so the dots exist and the current page is already updated when
    // they are redrawn.
    void setCurrentPage(int page) override {
        PageControl::setCurrentPage(page);
        customize();
    }
    void setNumberOfPages(int pages) override {
        PageControl::setNumberOfPages(pages);
        customize();
    }
    // Gives each dot one image view the first time and on each call renames its image by whether
    // it is the current page; e.g. page 2 of 4 gives inactive, inactive, active, inactive.
    void customize() {
        for (size_t i = 0; i < subviews().size(); ++i) {
            auto& dot = subviews()[i];
            if (dot->subviews().empty())
                dot->addSubview(std::make_shared<ui::ImageView>(ui::Rect{0, 0, 10, 10}));
            auto image = std::static_pointer_cast<ui::ImageView>(dot->subviews()[0]);
            image->setImage({nullptr, static_cast<int>(i) == currentPage() ? "active" : "inactive", {}});
        }
    }
};

class PageAndRatingTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        recorder = std::make_shared<Recorder>();
    }

    // Each gesture's times start 10 seconds later than the last one's, so separate calls never
    // overlap in time. Only the points between the first and last become Moved events; one point
    // gives Began and Ended at the same place.
    void touch(std::vector<ui::Point> points) {
        double time = loop().uptime() + (++touches) * 10;
        window->sendTouch(TouchPhase::Began, points.front(), time);
        for (size_t i = 1; i + 1 < points.size(); ++i)
            window->sendTouch(TouchPhase::Moved, points[i], time += 0.05);
        window->sendTouch(TouchPhase::Ended, points.back(), time + 0.05);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Recorder> recorder;
    int touches{0};
};

TEST_F(PageAndRatingTest, PageControlHasADotPerPageThroughTheOverridableSetters) {
    auto control = std::make_shared<ImageDotPageControl>(ui::Rect{0, 400, 320, 36});
    control->setNumberOfPages(4);
    control->setCurrentPage(2);
    ASSERT_EQ(control->subviews().size(), 4u);
    std::vector<std::string> names;
    for (auto& dot : control->subviews())
        names.push_back(std::static_pointer_cast<ui::ImageView>(dot->subviews()[0])->image().name);
    EXPECT_EQ(names, (std::vector<std::string>{"inactive", "inactive", "active", "inactive"}));

    control->setNumberOfPages(0);
    // With no pages, no dots are left.
    EXPECT_TRUE(control->subviews().empty());
    control->setHidesForSinglePage(true);
    control->setNumberOfPages(1);
    // With hidesForSinglePage set, the single dot is hidden.
    EXPECT_TRUE(control->subviews()[0]->isHidden());
}

TEST_F(PageAndRatingTest, TapBesideTheCentreMovesOnePage) {
    auto control = std::make_shared<ui::PageControl>(ui::Rect{0, 400, 320, 36});
    window->addSubview(control);
    control->setNumberOfPages(3);
    control->addTarget(recorder, ui::Control::Action::of<&Recorder::changed>("changed:"), ui::ValueChanged);
    // Taps right of the 160-point centre go forward one page, and taps left of it go back one.
    touch({{250, 410}}); // right: 1
    touch({{250, 410}}); // right: 2
    touch({{250, 410}}); // right at the end: nothing
    touch({{50, 410}});  // left: 1
    // The tap at the last page moves nothing and reports nothing, so only three values are
    // recorded.
    EXPECT_EQ(recorder->pages, (std::vector<int>{1, 2, 1}));
    // Page 1 is current, so its dot takes the current-page tint.
    EXPECT_EQ(control->subviews()[1]->backgroundColor(), control->currentPageIndicatorTintColor());
}

TEST_F(PageAndRatingTest, StarInputReportsUserChangesOnlyInTenths) {
    auto stars = std::make_shared<ui::StarRatingControl>(ui::Rect{0, 0, 100, 20});
    window->addSubview(stars);
    stars->setDelegate(recorder);
    stars->setDisplaysFractionalRating(true);
    stars->setRating(3);
    // A programmatic setRating never reaches the delegate.
    EXPECT_TRUE(recorder->ratings.empty());
    // With no middle points this is Began at x=35 and Ended at x=70. Over 100 points and five
    // stars, 35 gives 1.75 and 70 gives 3.5.
    touch({{35, 10}, {70, 10}}); // 1.75 stars rounds to 1.8; dragged to 3.5
    ASSERT_EQ(recorder->ratings, (std::vector<double>{1.8, 3.5}));
    EXPECT_EQ(static_cast<int>(recorder->ratings.back() * 10), 35);
    EXPECT_DOUBLE_EQ(stars->fillOfStar(3), 0.5);
    for (int tenths = 0; tenths <= 50; ++tenths) {
        // Each value is 0.01 above a tenth, e.g. 2.31; the rating kept must still be read as 23
        // tenths.
        stars->setRating(tenths / 10.0 + 0.01);
        EXPECT_EQ(static_cast<int>(stars->rating() * 10), tenths);
    }

    stars->setDisplaysFractionalRating(false);
    stars->setMaximumRating(4);
    // Four stars over 100 points are 25 wide each, so x=30 falls in the second and gives a whole
    // rating of 2.
    touch({{30, 10}}); // within the second of four stars
    EXPECT_EQ(recorder->ratings.back(), 2);
    stars->setRating(9);
    // 9 is clamped to the maximum of 4, and still no delegate report: the three values are 1.8,
    // 3.5 and 2.
    EXPECT_EQ(stars->rating(), 4);
    EXPECT_EQ(recorder->ratings.size(), 3u);
}

TEST_F(PageAndRatingTest, StarDisplayAndActivityIndicatorAreData) {
    ui::StarRatingView display({20, 120, 120, 20});
    display.setFullStarImageName("star_highlighted.png");
    display.setEmptyStarImageName("star");
    display.setRating(3.2);
    // Stars are counted from zero: with 3.2, stars 0 to 2 are full, star 3 is 0.2 full and star 4
    // is empty.
    EXPECT_EQ(display.fillOfStar(2), 1);
    EXPECT_NEAR(display.fillOfStar(3), 0.2, 1e-9);
    EXPECT_EQ(display.fillOfStar(4), 0);
    // Each star is 120 / 5 = 24 points wide, so star 1 begins at x=24.
    EXPECT_EQ(display.rectOfStar(1), (ui::Rect{24, 0, 24, 20}));

    ui::ActivityIndicatorView spinner(ui::ActivityIndicatorStyle::Gray);
    // The spinner is hidden until it animates and is hidden again when it stops.
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_TRUE(spinner.isAnimating());
    EXPECT_FALSE(spinner.isHidden());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
}

} // namespace
