/*
 * Walks the launched app through its look screens as a finger would, once per screen size the
 * suite is instantiated with, checking each screen it reaches with checkScreen. The first test
 * goes from home's carousel through a like, a look's detail and share menu, and the keyword and
 * category searches, then back to a stack of one screen. The second likes looks as a visitor,
 * opens the favourites, scans a dropped barcode into a product's panels, tabs and paged comments,
 * and signs in from the rating panel. It then checks that the phone's likes moved to the member's
 * favourites on the server.
 */
#include "app/composition/BRVAppDelegate.h"
#include "app/composition/BRVMenuViewController.h"
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVLikeViewController.h"
#include "looks/BRVLookCategoryCell.h"
#include "looks/BRVNewCosmeticCell.h"
#include "looks/BRVNewCosmeticListCell.h"
#include "looks/BRVNewCosmeticViewController.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVNewSearchViewController.h"
#include "looks/BRVProductInfoViewController.h"
#include "looks/BRVProductScanViewController.h"
#include "looks/BRVReleatedLookCell.h"
#include "looks/LooksClasses.h"
#include "member/BRVLoginViewController.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/services/images/ImageViewLoader.h"
#include "platform/services/images/RemoteImageLoader.h"
#include "platform/services/push/PushRegistry.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/services/social/WeChatClient.h"
#include "platform/ui/FileDrops.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StarRatingControl.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookStore.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/ShellClasses.h"
#include "tests/app/AppTestSupport.h"
#include "tests/integration/AppJourney.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/ScreenChecks.h"
#include "tests/looks/LooksTesting.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <mutex>

namespace {

using testing_support::UiDriver;

// The looks, products and favourites on each screen size.
class LooksJourneyTest : public testing_support::AppJourneyTest {
protected:
    // Drags the carousel leftwards across its middle, held still before the finger lifts.
    void dragLeft(ui::Carousel& carousel, double distance) {
        // The driver sends touches to the window, so the carousel's middle is turned into window
        // coordinates; the one-second advance lets the scroll settle before the caller reads
        // currentItemIndex.
        auto middle = carousel.convertPointTo({carousel.bounds().midX(), carousel.bounds().midY()}, nullptr);
        driver->drag(middle, {middle.x - distance, middle.y});
        driver->advance(1);
    }

    // The titles of the looks the favourites show, in order.
    std::vector<std::string> favouriteTitles(const BRVLikeViewController& screen) const {
        std::vector<std::string> titles;
        // Both carousels are read because the favourites split their looks between top and bottom;
        // an item that is not a list cell adds an empty title, so a wrong cell shows up in the
        // comparison instead of being skipped.
        for (const char* side : {"m_iCarousel_top", "m_iCarousel_bottom"}) {
            auto carousel = outlet<ui::Carousel>(screen, side);
            for (int item = 0; item < carousel->numberOfItems(); ++item) {
                auto cell =
                    std::dynamic_pointer_cast<BRVNewCosmeticListCell>(carousel->itemViewAtIndex(item));
                titles.push_back(cell ? UiDriver::outlet<ui::Label>(*cell, "m_label_title")->text() : "");
            }
        }
        // Sorting makes the result independent of how the looks are split or ordered; callers sort
        // their expected titles the same way.
        std::ranges::sort(titles);
        return titles;
    }
};

TEST_P(LooksJourneyTest, HomeDetailStepsSearchAndBackShowWholePicturesAndText) {
    launchToHome();

    // The home carousel, filled with the recommended demo looks.
    auto home = top<BRVNewCosmeticViewController>();
    ASSERT_NE(home, nullptr);
    auto& carousel = *outlet<ui::Carousel>(*home, "m_icarousel");
    // Waiting for more than one item rather than for nine lets a wrong count fail at the next
    // assertion with its value instead of as a timeout.
    ASSERT_TRUE(waitUntil("home's looks", [&] { return carousel.numberOfItems() > 1; }));
    ASSERT_EQ(carousel.numberOfItems(), 9) << "eight looks and the search item";
    checkScreen("home");
    // The centre index is kept rather than the cell, because a reply reloads the item and replaces
    // its cell object.
    int centre = carousel.currentItemIndex();
    // A reply reloads the item: its cell is made again.
    auto centreCell = [&] {
        return std::dynamic_pointer_cast<BRVNewCosmeticCell>(carousel.itemViewAtIndex(centre));
    };
    auto cell = centreCell();
    ASSERT_NE(cell, nullptr);
    // Titles carry a line break where the stored title has its delimiter; the second test relies
    // on this when it maps titles back to demo ids.
    EXPECT_NE(UiDriver::outlet<ui::Label>(*cell, "m_label_title")->text().find('\n'), std::string::npos)
        << "titles break at the delimiter";

    // A like: the count goes up by one and the answer is told.
    std::string likesBefore = UiDriver::outlet<ui::Label>(*cell, "m_label_likes")->text();
    ASSERT_TRUE(driver->tap(UiDriver::outlet<ui::Button>(*cell, "m_btn_likeIt")));
    // The label is read through a freshly fetched cell on each poll, since the cell held before
    // the tap may have been replaced.
    ASSERT_TRUE(waitUntil("the like's answer", [&] {
        return UiDriver::outlet<ui::Label>(*centreCell(), "m_label_likes")->text() != likesBefore;
    }));
    cell = centreCell();
    // Both texts go through stoi, so the count must rise by exactly one, e.g. 326 becoming 327.
    EXPECT_EQ(std::stoi(UiDriver::outlet<ui::Label>(*cell, "m_label_likes")->text()),
              std::stoi(likesBefore) + 1);
    // The like's answer also comes as an alert, which is pressed away before the screen is
    // checked.
    EXPECT_TRUE(driver->pressAlertButton("确定"));
    checkScreen("home after a like");

    // The look's detail, paged through its steps.
    ASSERT_TRUE(driver->tap(cell));
    auto detail = arriveAt<BRVCosmeticDetailViewController>();
    ASSERT_NE(detail, nullptr);
    auto& stepCarousel = *outlet<ui::Carousel>(*detail, "m_iCarousel");
    ASSERT_TRUE(waitUntil("the look's steps", [&] { return stepCarousel.numberOfItems() > 1; }));
    // The same title text shows that the detail is that of the tapped cell.
    EXPECT_EQ(outlet<ui::Label>(*detail, "m_label_title")->text(),
              UiDriver::outlet<ui::Label>(*cell, "m_label_title")->text())
        << "the detail of the tapped look";
    // The carousel's last item is left out of the steps walked: seven items, say, give six steps
    // labelled "1." to "6.".
    int steps = stepCarousel.numberOfItems() - 1;
    for (int step = 0; step < steps; ++step) {
        // The first step is the starting item, so only later steps need a drag.
        if (step > 0)
            dragLeft(stepCarousel, 200);
        ASSERT_EQ(stepCarousel.currentItemIndex(), step);
        EXPECT_EQ(outlet<ui::Label>(*detail, "m_label_stepNum")->text(), std::to_string(step + 1) + ".");
        checkScreen("detail, step " + std::to_string(step + 1));
    }
    // The share menu opens under the bar's share button, and closes with it.
    auto shareButton = buttonOf(detail->navigationItem()->rightBarButtonItem()->customView());
    // The same bar button both opens and closes the share menu, so it is tapped twice before going
    // back.
    ASSERT_TRUE(driver->tap(shareButton));
    driver->advance(1);
    checkScreen("detail's share menu");
    ASSERT_TRUE(driver->tap(shareButton));
    driver->advance(1);
    ASSERT_TRUE(driver->tapText("返回"));
    // Going back must leave the very same home controller on top, not a new one.
    ASSERT_EQ(arriveAt<BRVNewCosmeticViewController>(), home);
    checkScreen("home again");

    // The search, by keyword then by category.
    auto searchButton = buttonOf(home->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(driver->tap(searchButton));
    auto search = arriveAt<BRVNewSearchViewController>();
    ASSERT_NE(search, nullptr);
    auto& categories = *outlet<ui::Carousel>(*search, "m_iCarousel");
    ASSERT_TRUE(waitUntil("the search's categories", [&] { return categories.numberOfItems() > 0; }));
    checkScreen("search");

    // The keyword goes in through the text field and the return key, the way a search is submitted
    // by hand.
    ASSERT_TRUE(driver->tap(outlet<ui::View>(*search, "m_textField_keyword")));
    driver->type("通勤");
    driver->pressReturn();
    auto byKeyword = arriveAt<BRVNewSearchResultViewController>();
    ASSERT_NE(byKeyword, nullptr);
    // Results are split over two carousels, so their item counts are summed; the keyword should
    // match two looks.
    auto resultsOn = [&](const BRVNewSearchResultViewController& results) {
        return outlet<ui::Carousel>(results, "m_iCarousel_top")->numberOfItems() +
               outlet<ui::Carousel>(results, "m_iCarousel_bottom")->numberOfItems();
    };
    ASSERT_TRUE(waitUntil("the two commuting looks", [&] { return resultsOn(*byKeyword) == 2; }));
    checkScreen("results by keyword");
    // The back strip pops one screen, leaving the same search controller on top.
    tapBackStrip(*byKeyword);
    ASSERT_EQ(top<BRVNewSearchViewController>(), search);

    // The category at the carousel's centre is tapped, and the results screen must carry that
    // cell's title as its category name.
    auto categoryCell = std::dynamic_pointer_cast<BRVLookCategoryCell>(
        categories.itemViewAtIndex(categories.currentItemIndex()));
    ASSERT_NE(categoryCell, nullptr);
    ASSERT_TRUE(driver->tap(categoryCell));
    auto byCategory = arriveAt<BRVNewSearchResultViewController>();
    ASSERT_NE(byCategory, nullptr);
    EXPECT_EQ(byCategory->m_str_categoryName,
              UiDriver::outlet<ui::Label>(*categoryCell, "m_label_title")->text());
    ASSERT_TRUE(waitUntil("the looks of the category", [&] { return resultsOn(*byCategory) > 0; }));
    checkScreen("results by category");

    // Back to where the journey started.
    tapBackStrip(*byCategory);
    ASSERT_EQ(top<BRVNewSearchViewController>(), search);
    tapBackStrip(*search);
    ASSERT_EQ(top<BRVNewCosmeticViewController>(), home);
    // A stack of one controller shows that every pushed screen was popped.
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
    checkScreen("home at the end");
}

TEST_P(LooksJourneyTest, AVisitorsLikesBecomeAMembersFavouritesAndAScannedProductShowsItsPanelsAndTabs) {
    using looks_testing::firstViewOf;
    using Product = BRVProductInfoViewController;
    using Panels = BRVProductInfoPanels;
    // The member the visitor will sign in as.
    auto registration =
        server->state().members.registerMember("lin@school.cn", "secret12", "琳琳", "13800000009");
    // The member is registered before launch so the login later in the journey can succeed;
    // registration.status explains a failure.
    ASSERT_TRUE(registration.member.has_value()) << registration.status;
    int memberId = registration.member->id;
    launchToHome();
    auto home = top<BRVNewCosmeticViewController>();
    ASSERT_NE(home, nullptr);
    auto& carousel = *outlet<ui::Carousel>(*home, "m_icarousel");
    ASSERT_TRUE(waitUntil("home's looks", [&] { return carousel.numberOfItems() > 1; }));

    // A visitor likes two looks: they are kept on the phone.
    std::vector<std::string> likedTitles;
    std::vector<int> likedIDs;
    // The first like is on the centre look, the second on the look one drag further; each like's
    // alert is awaited and pressed before moving on.
    for (int like = 0; like < 2; ++like) {
        if (like > 0)
            dragLeft(carousel, 200);
        auto cell = std::dynamic_pointer_cast<BRVNewCosmeticCell>(
            carousel.itemViewAtIndex(carousel.currentItemIndex()));
        ASSERT_NE(cell, nullptr);
        std::string title = UiDriver::outlet<ui::Label>(*cell, "m_label_title")->text();
        ASSERT_TRUE(driver->tap(UiDriver::outlet<ui::Button>(*cell, "m_btn_likeIt")));
        ASSERT_TRUE(
            waitUntil("an alert", [&] { return !testing_support::UiDriver::visibleAlerts().empty(); }));
        EXPECT_TRUE(driver->pressAlertButton("确定"));
        likedTitles.push_back(title);
        std::string stored = title;
        // Shown titles break lines where stored titles have ';', so the newline is turned back to
        // match the demo's Title and collect its ID.
        std::ranges::replace(stored, '\n', ';');
        for (const auto& look : server->state().demo.looks()) {
            if (look.at("Title") == stored)
                likedIDs.push_back(look.at("ID").get<int>());
        }
    }
    // Exactly two ids means the two titles matched two demo looks in total.
    ASSERT_EQ(likedIDs.size(), 2u);
    std::ranges::sort(likedTitles);
    std::ranges::sort(likedIDs);
    // The visitor's likes are kept in the local like data, one entry per like.
    ASSERT_EQ(BRVStatusUtility::loadLookLikeData().size(), 2u);

    // Their favourites, fetched by id.
    openFromMenu(BRVMenuViewController::Favourites);
    auto favourites = top<BRVLikeViewController>();
    ASSERT_NE(favourites, nullptr);
    // The looks arrive after the screen is on top, so the titles are polled until both are there.
    ASSERT_TRUE(waitUntil("the liked looks", [&] { return favouriteTitles(*favourites).size() == 2; }));
    EXPECT_EQ(favouriteTitles(*favourites), likedTitles);
    checkScreen("favourites of a visitor");

    // The scan screen reads a code dropped onto the window: the product with fourteen comments.
    openFromMenu(BRVMenuViewController::Scan);
    ASSERT_NE(top<BRVProductScanViewController>(), nullptr);
    checkScreen("scan");
    // The barcode picture comes from the source tree, found through BRV_SOURCE_DIR; without that
    // variable the test stops here.
    const char* source = std::getenv("BRV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(
        ui::FileDrops::deliver(std::filesystem::path(source) / "resources/demo/barcodes/6901234501049.png"));
    // The scan pushes the product screen; arriveAt then lets its push animation finish.
    ASSERT_TRUE(waitUntil("the scanned product", [&] { return top<Product>() != nullptr; }));
    auto product = arriveAt<Product>();
    ASSERT_NE(product, nullptr);
    auto tabs = firstViewOf<EGViewsTabBar>(product->view());
    ASSERT_NE(tabs, nullptr);
    auto comments = firstViewOf<ui::TableView>(tabs->contentView());
    ASSERT_NE(comments, nullptr);
    // The table first holds six comments; scrolling further brings it to fourteen.
    ASSERT_TRUE(waitUntil("the first comments", [&] { return comments->numberOfRows(0) == 6; }));
    // The shown description is demo product 104's Description after the app's delimiter
    // replacement, proving the scanned code opened that product.
    EXPECT_EQ(outlet<ui::Label>(*product, "m_label_description")->text(),
              BRVStatusUtility::replaceContentStrDelimiter(
                  server->state().demo.product(104)->at("Description").get<std::string>()));
    checkScreen("product");

    // Its panels, each turned over in place.
    auto view = product->view();
    auto content = outlet(*product, "m_view_content");
    // flipWith taps, waits out the flip plus a tenth of a second, and expects the named panel to
    // be the content view's last subview and visible.
    auto flipWith = [&](const std::shared_ptr<ui::View>& button, const char* panel, const std::string& name) {
        ASSERT_TRUE(driver->tap(button));
        driver->advance(Panels::flipSeconds + 0.1);
        EXPECT_EQ(content->subviews().back(), outlet(*product, panel)) << name;
        EXPECT_FALSE(content->subviews().back()->isHidden()) << name;
        checkScreen(name);
    };
    flipWith(outlet(*product, "m_view_product")->viewWithTag(Panels::ToDescription), "m_view_productInfo",
             "product's description");
    flipWith(outlet(*product, "m_view_productInfo")->viewWithTag(Panels::FromDescription), "m_view_product",
             "product again");

    // Rating needs a member: the login screen comes over the product, and the login returns to it.
    ASSERT_TRUE(driver->tap(view->viewWithTag(Panels::RateButton)));
    auto login = arriveAt<BRVLoginViewController>();
    ASSERT_NE(login, nullptr);
    checkScreen("login over the product");
    ASSERT_TRUE(driver->tap(outlet(*login, "m_textField_username")));
    driver->type("lin@school.cn");
    ASSERT_TRUE(driver->tap(outlet(*login, "m_textField_password")));
    driver->type("secret12");
    ASSERT_TRUE(driver->tapText("登录"));
    // Success is read from the app's own login status rather than from the screens.
    ASSERT_TRUE(waitUntil("the login", [&] { return BRVStatusUtility::isUserLogin(); }));
    ASSERT_EQ(arriveAt<Product>(), product);

    flipWith(view->viewWithTag(Panels::RateButton), "m_view_rate", "rating");
    // A finger slid across the stars rates them all; the drawer stays shut.
    auto stars = outlet<ui::StarRatingControl>(*product, "m_control_starRate");
    // The drag starts 2 points into the first star and ends 10 points past the control's right
    // edge, so every star is crossed.
    auto firstStar = stars->convertPointTo({2, stars->bounds().midY()}, nullptr);
    auto pastTheLast = stars->convertPointTo({stars->bounds().width() + 10, stars->bounds().midY()}, nullptr);
    driver->drag(firstStar, pastTheLast);
    EXPECT_EQ(stars->rating(), 5);
    // Both the open side and the visual state are checked, so a drawer that began moving without
    // opening also fails.
    EXPECT_EQ(app->m_viewCtrl_drawer()->openSide(), ui::DrawerSide::None);
    EXPECT_EQ(app->m_viewCtrl_drawer()->visualState(), 0);
    flipWith(outlet(*product, "m_view_rate")->viewWithTag(Panels::CloseRating), "m_view_product",
             "rating closed");
    // Every request has ended before the server state is read, so the rating's request cannot
    // still be on its way.
    ASSERT_TRUE(waitForRequestsToEnd());
    EXPECT_EQ(server->state().activity.ratingOf(104, memberId), 50) << "the rating did not reach the school";
    flipWith(view->viewWithTag(Panels::QuestionButton), "m_view_question", "question");
    flipWith(view->viewWithTag(Panels::QuestionButton), "m_view_product", "question closed");

    // The comments, paged by scrolling to the last one held.
    for (int drag = 0; drag < 12 && comments->numberOfRows(0) < 14; ++drag) {
        auto bottom = comments->convertPointTo({160, comments->bounds().maxY() - 10}, nullptr);
        driver->drag(bottom, {bottom.x, bottom.y - 120});
        ASSERT_TRUE(waitForRequestsToEnd());
        driver->advance(1);
    }
    EXPECT_EQ(comments->numberOfRows(0), 14);
    checkScreen("comments paged");

    // The related tabs; a related look opens its detail.
    ASSERT_TRUE(driver->tapText("相关产品"));
    // related() looks up the first carousel in the tab content on every call, so it finds
    // whichever tab's carousel is shown after a switch.
    auto related = [&] { return firstViewOf<ui::Carousel>(tabs->contentView()); };
    ASSERT_TRUE(
        waitUntil("three related products", [&] { return related() && related()->numberOfItems() == 3; }));
    driver->advance(1);
    checkScreen("related products");
    ASSERT_TRUE(driver->tapText("相关妆艺"));
    ASSERT_TRUE(waitUntil("the related looks", [&] { return related() && related()->numberOfItems() > 0; }));
    driver->advance(1);
    checkScreen("related looks");
    // The related look at the carousel's centre is opened, and its name must become the detail's
    // title.
    auto lookCell = std::dynamic_pointer_cast<BRVReleatedLookCell>(
        related()->itemViewAtIndex(related()->currentItemIndex()));
    ASSERT_NE(lookCell, nullptr);
    std::string lookName = UiDriver::outlet<ui::Label>(*lookCell, "m_label_name")->text();
    ASSERT_TRUE(driver->tap(lookCell));
    auto detail = arriveAt<BRVCosmeticDetailViewController>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitUntil("the related look's steps",
                          [&] { return outlet<ui::Carousel>(*detail, "m_iCarousel")->numberOfItems() > 1; }));
    EXPECT_EQ(outlet<ui::Label>(*detail, "m_label_title")->text(), lookName);
    checkScreen("related look's detail");

    // Signed in, the favourites hand the looks liked here to the member's and show them from there.
    openFromMenu(BRVMenuViewController::Favourites);
    auto memberFavourites = top<BRVLikeViewController>();
    ASSERT_NE(memberFavourites, nullptr);
    EXPECT_NE(memberFavourites, favourites);
    ASSERT_TRUE(
        waitUntil("the member's favourites", [&] { return favouriteTitles(*memberFavourites).size() == 2; }));
    EXPECT_EQ(favouriteTitles(*memberFavourites), likedTitles);
    // The member's stored favourites are sorted like likedIDs, since only which looks they are is
    // compared, not their order.
    auto kept = server->state().members.find(memberId)->favourites;
    std::ranges::sort(kept);
    EXPECT_EQ(kept, likedIDs);
    // After the upload the local like data must be empty.
    EXPECT_TRUE(BRVStatusUtility::loadLookLikeData().empty()) << "the local likes stayed after the upload";
    checkScreen("favourites of a member");
}

// Each test runs once per screen size from journeyScreenSizes, named by journeyScreenName.
INSTANTIATE_TEST_SUITE_P(Screens, LooksJourneyTest, testing_support::journeyScreenSizes(),
                         testing_support::journeyScreenName);

} // namespace
