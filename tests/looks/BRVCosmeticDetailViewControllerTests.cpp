/*
 * Screen tests for the look detail, driven through a scripted transport and a UI driver. Every
 * test opens look 12 from a plain home screen, answering its detail request either with a body or
 * with a failure. It then scrolls, drags or taps, and checks the labels, the product panel, the
 * requests sent and the screens pushed. The carousel holds one item per step plus a trailing blank
 * item, and dragging past the last step pushes the search results. Likes run as a parameterised
 * suite that crosses sign-in, an already stored look and the reply's HadFavorited flag.
 */
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVProductInfoViewController.h"
#include "looks/LooksClasses.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextView.h"
#include "server/data/BRVLookStore.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"
#include "tests/support/ScreenHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using testing_support::reply;

// Step 1 and 3 use a product, step 2 a product without a title.
constexpr const char* threeSteps = R"({"ID":"12","Title":"烟熏;晚妆","Likes":7,"Steps":[
    {"ImageUrl":"/s1.jpg","Description":"第一步;打底","RelatedProduct":{"Id":31,"Title":"粉底","ImageUrl":"/p1.jpg"}},
    {"ImageUrl":"/s2.jpg","Description":"第二步","RelatedProduct":{"Id":0,"Title":""}},
    {"ImageUrl":"/s3.jpg","Description":"第三步","RelatedProduct":{"Id":33,"Title":"口红","ImageUrl":"/p3.jpg"}}]})";
// The same look with an empty step list, used for the lone blank item and the zero page count.
constexpr const char* noSteps = R"({"ID":"12","Title":"裸妆","Likes":3,"Steps":[]})";

class BRVCosmeticDetailViewControllerTest : public testing_support::ScreenTest {
protected:
    // The home screen is what go2CosmeticDetailViewController pushes the detail from, so later
    // pops land back on a stack with home at the bottom.
    void SetUp() override {
        ScreenTest::SetUp();
        registerLooksClasses();
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }
    void TearDown() override {
        // Drops the fixture's own reference to the detail before the base harness tears the window
        // down.
        screen.reset();
        ScreenTest::TearDown();
    }

    // Pushes the detail of look 12 answered with the body; without one the request fails, its alert
    // dismissed.
    void open(const char* detail) {
        // Every later GetDetail request gets this reply. A null detail becomes a 500, which is how
        // tests see the screen before its look arrives.
        transport->respond("MobileLookApi/GetDetail", detail ? reply(200, detail) : reply(500, ""));
        Go2PageUtility::go2CosmeticDetailViewController(home, 12);
        driver->advance(1);
        screen = topScreen<BRVCosmeticDetailViewController>();
        ASSERT_NE(screen, nullptr);
        // The failed request raises an alert. Clearing it means that later alert checks and taps
        // see only what the test itself causes.
        ui::AlertView::removeAllVisible();
    }

    // Lists each look-API request as the method, the URL from MobileLookApi onward, and the body
    // if there is one. For example, a like gives "POST MobileLookApi/Like lookID=12&token=t0k".
    std::vector<std::string> sentPaths() const {
        std::vector<std::string> paths;
        for (const auto& order : transport->requests())
            if (order.url.find("MobileLookApi") != std::string::npos)
                paths.push_back(order.method + " " + order.url.substr(order.url.find("MobileLookApi")) +
                                (order.body.empty() ? "" : " " + order.body));
        return paths;
    }

    // A finger moved a third of an item to the left across the carousel.
    void dragLeft() {
        // The point {160, 122} is given in the carousel's coordinates and converted to the
        // window's, which are the coordinates the driver's gestures use.
        auto middle = carousel()->convertPointTo({160, 122}, window.get());
        driver->drag(middle, {middle.x - 100, middle.y});
        driver->advance(1);
    }

    std::shared_ptr<BRVNewSearchResultViewController> results() const {
        // Null whenever the top screen is not the search results, which is how the tests tell that
        // nothing was pushed.
        return topScreen<BRVNewSearchResultViewController>();
    }

    // The views of the screen's layout.
    std::shared_ptr<ui::Carousel> carousel() const { return outlet<ui::Carousel>(*screen, "m_iCarousel"); }
    std::shared_ptr<ui::PageControl> pageControl() const {
        return outlet<ui::PageControl>(*screen, "m_pageControl");
    }
    std::shared_ptr<ui::View> productPanel() const { return outlet(*screen, "m_view_product"); }
    std::shared_ptr<ui::View> description() const { return outlet(*screen, "m_textView_description"); }
    std::shared_ptr<ui::View> productButton() const { return outlet(*screen, "m_btn_productDetail"); }
    std::string shown(const char* outletName) const { return shownText(*screen, outletName); }

    // The detail under test, set by open and released in TearDown.
    std::shared_ptr<BRVCosmeticDetailViewController> screen;
};

// The title's ';' is shown as a line break. Three steps give four carousel items and four pages,
// whereas a look without steps gives one item and no pages.
TEST_F(BRVCosmeticDetailViewControllerTest, ALookWithThreeStepsFillsTheStepPanelFromTheFirstStep) {
    open(threeSteps);
    EXPECT_EQ(sentPaths(), (std::vector<std::string>{"GET MobileLookApi/GetDetail?lookID=12&token=t0k"}));
    EXPECT_EQ(shown("m_label_title"), "烟熏\n晚妆");
    EXPECT_EQ(shown("m_label_likes"), "7");
    EXPECT_EQ(carousel()->numberOfItems(), 4);
    EXPECT_EQ(pageControl()->numberOfPages(), 4);
    EXPECT_EQ(shown("m_label_stepNum"), "1.");
    EXPECT_EQ(shown("m_textView_description"), "第一步\n打底");
    EXPECT_EQ(shown("m_label_productName"), "粉底");
}

// Scrolling without animation to each item: step 2, whose product has no title, hides the panel
// and widens the description to 268. Steps with a product show the panel and narrow the
// description to 179. The product button's tag stays at 31 on step 2, then becomes 33 on step 3
// and 31 again on step 1.
TEST_F(BRVCosmeticDetailViewControllerTest, TheDescriptionNarrowsBesideAProductAndWidensWithoutOne) {
    open(threeSteps);
    struct Case {
        int item;
        const char* number;
        const char* description;
        bool panelShown;
        double descriptionWidth;
        int productTag;
    };
    const Case cases[] = {
        {1, "2.", "第二步", false, 268, 31},
        {2, "3.", "第三步", true, 179, 33},
        {0, "1.", "第一步\n打底", true, 179, 31},
    };
    auto textView = std::dynamic_pointer_cast<ui::TextView>(description());
    ASSERT_NE(textView, nullptr);
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.item);
        // Two seconds of driven time let the previous flash end, so a flash seen after the scroll
        // belongs to the new step.
        driver->advance(2);
        ASSERT_FALSE(textView->scrollView()->areScrollIndicatorsFlashing());
        carousel()->scrollToItemAtIndex(expected.item, false);
        EXPECT_TRUE(textView->scrollView()->areScrollIndicatorsFlashing()) << "each step's text flashes";
        EXPECT_EQ(pageControl()->currentPage(), expected.item);
        EXPECT_EQ(shown("m_label_stepNum"), expected.number);
        EXPECT_EQ(shown("m_textView_description"), expected.description);
        EXPECT_EQ(!productPanel()->isHidden(), expected.panelShown);
        EXPECT_EQ(description()->frame().width(), expected.descriptionWidth);
        EXPECT_EQ(productButton()->tag(), expected.productTag);
    }
}

// Two steps with a product each, whose descriptions run to 14 lines.
std::string longSteps() {
    std::string lines;
    for (int line = 1; line <= 14; ++line)
        lines += (line > 1 ? ";" : "") + std::string("第") + std::to_string(line) + "行";
    // Both steps share the same text and product, so moving to step 2 changes only the step number
    // and where the text starts.
    std::string step = R"({"ImageUrl":"/s.jpg","Description":")" + lines +
                       R"(","RelatedProduct":{"Id":31,"Title":"粉底","ImageUrl":"/p1.jpg"}})";
    return R"({"ID":"12","Title":"长;妆","Likes":7,"Steps":[)" + step + "," + step + "]}";
}

TEST_F(BRVCosmeticDetailViewControllerTest, ALongDescriptionBesideTheProductScrollsByDragAndWheel) {
    open(longSteps().c_str());
    auto textView = std::dynamic_pointer_cast<ui::TextView>(description());
    ASSERT_NE(textView, nullptr);
    ASSERT_FALSE(productPanel()->isHidden());
    auto scroller = textView->scrollView();
    // The largest vertical offset the text can reach, which the wheel below must hit exactly.
    double range = scroller->maximumContentOffset().y;
    ASSERT_GT(range, 100) << "14 lines in a view of 4";
    EXPECT_EQ(textView->contentOffset().y, 0) << "the text starts at its first line";

    ui::Point onText = textView->convertPointTo(textView->bounds().center(), nullptr);
    driver->drag(onText, {onText.x, onText.y - 60});
    EXPECT_GT(textView->contentOffset().y, 40) << "the drag reaches the text beneath the product's strip";
    EXPECT_EQ(scroller->scrollIndicators().vertical()->alpha(), 1) << "its indicator shows while it moves";
    // The wheel moves the text down by 100 points at the same spot. It must stop at range and not
    // beyond it.
    ASSERT_TRUE(driver->wheel(onText, -100));
    EXPECT_EQ(textView->contentOffset().y, range) << "the wheel takes it to its last line";

    // The next step's text shows from its start, even while the last one still glides.
    driver->fling({onText.x, onText.y - 30}, {onText.x, onText.y + 30});
    ASSERT_TRUE(scroller->isDecelerating());
    carousel()->scrollToItemAtIndex(1, false);
    // Two seconds would let any leftover glide move the text. An offset still at 0 therefore shows
    // that the glide did not carry over to step 2.
    driver->advance(2);
    EXPECT_EQ(shown("m_label_stepNum"), "2.");
    EXPECT_EQ(textView->contentOffset().y, 0);
}

TEST_F(BRVCosmeticDetailViewControllerTest,
       AProductPictureThatGaveNothingIsNotAskedForAgainOnEveryScrollFrame) {
    // A picture of its own: the process-wide loader remembers what failed.
    std::string detail = threeSteps;
    // Seven is the length of "/p1.jpg", which becomes a URL that no other test asks for.
    detail.replace(detail.find("/p1.jpg"), 7, "/gone.jpg");
    open(detail.c_str());
    // Counts every request so far whose URL ends in "/gone.jpg".
    auto pictureRequests = [&] {
        auto requests = transport->requests();
        return std::ranges::count_if(requests,
                                     [](const auto& order) { return order.url.ends_with("/gone.jpg"); });
    };
    // The scripted transport answers on the loop's next turn.
    ASSERT_TRUE(waitUntil("the picture's request", [&] { return pictureRequests() == 1; }));
    // Lets the failed answer settle before the drag, so any further picture request can only come
    // from the scroll frames.
    loop().runUntilIdle();
    // A drag that stays on the first step shows its product again on every frame.
    auto middle = carousel()->convertPointTo({160, 122}, window.get());
    // A 40-point drag, too short to leave step 1, spread over many frames.
    driver->drag(middle, {middle.x - 40, middle.y}, 0.7, 28);
    driver->advance(1);
    EXPECT_EQ(carousel()->currentItemIndex(), 0);
    // runUntil returns false when half a second passes without a second request. If a second
    // request does come, the count is printed.
    EXPECT_FALSE(loop().runUntil([&] { return pictureRequests() > 1; }, 0.5))
        << pictureRequests() << " requests";
}

TEST_F(BRVCosmeticDetailViewControllerTest, DraggingPastTheLastStepOpensTheGuessesOncePerAppearance) {
    open(threeSteps);
    carousel()->scrollToItemAtIndex(2, false);
    dragLeft();
    auto guesses = results();
    ASSERT_NE(guesses, nullptr);
    // The guesses are the search results opened with no keyword, with the look's own id 12 as the
    // category and with no category name.
    EXPECT_EQ(guesses->m_str_keyword, "");
    EXPECT_EQ(guesses->m_int_categoryID, 12);
    EXPECT_EQ(guesses->m_str_categoryName, "");
    // The carousel stays on step 3 behind the pushed results.
    EXPECT_EQ(carousel()->currentItemIndex(), 2);
    EXPECT_EQ(shown("m_label_stepNum"), "3.");

    // Still on the same appearance: a second over-scroll opens nothing more.
    carousel()->scrollToItemAtIndex(3, false);
    carousel()->scrollToItemAtIndex(2, false);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->childViewControllers().size(), 3u);

    // The guesses do not come here: a finger answers their alert first.
    pop();
    ASSERT_EQ(topScreen(), screen);
    EXPECT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    // After coming back and answering the alert, this drag opens the results again, and the stack
    // is again three screens deep.
    dragLeft();
    EXPECT_NE(results(), nullptr);
    EXPECT_EQ(navigation->childViewControllers().size(), 3u);
}

TEST_F(BRVCosmeticDetailViewControllerTest, ComingBackFromTheGuessesShowsTheLastStepWhateverTheDragWentOn) {
    struct Case {
        const char* gesture;
        double distance;
        bool fling;
    };
    // The same check after a 100-point drag, a 300-point drag and a 300-point fling. Each must
    // come back to step 3 with page 2 selected.
    for (const Case& c :
         {Case{"short drag", 100, false}, Case{"long drag", 300, false}, Case{"fling", 300, true}}) {
        SCOPED_TRACE(c.gesture);
        open(threeSteps);
        carousel()->scrollToItemAtIndex(2, false);
        auto middle = carousel()->convertPointTo({160, 122}, window.get());
        if (c.fling)
            driver->fling(middle, {middle.x - c.distance, middle.y});
        else
            driver->drag(middle, {middle.x - c.distance, middle.y});
        driver->advance(1);
        ASSERT_NE(results(), nullptr);

        pop();
        driver->advance(1);
        ASSERT_EQ(topScreen(), screen);
        EXPECT_EQ(carousel()->currentItemIndex(), 2);
        EXPECT_EQ(shown("m_label_stepNum"), "3.");
        EXPECT_EQ(pageControl()->currentPage(), 2);
        // The second pop leaves the detail, so the next case's open pushes a fresh one onto home.
        pop();
    }
}

TEST_F(BRVCosmeticDetailViewControllerTest, ALookWithoutStepsShowsTheBlankItemOnlyAndOpensNothing) {
    open(noSteps);
    EXPECT_EQ(shown("m_label_title"), "裸妆");
    EXPECT_EQ(shown("m_label_likes"), "3");
    EXPECT_EQ(carousel()->numberOfItems(), 1);
    // The blank item has no page dot: only the steps count as pages.
    EXPECT_EQ(pageControl()->numberOfPages(), 0);
    dragLeft();
    // Dragging past the only item pushes nothing, so the detail stays on top.
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(BRVCosmeticDetailViewControllerTest, BeforeTheLookArrivesTheTitleAndLikesAreEmpty) {
    open(nullptr);
    for (const char* outlet : {"m_label_title", "m_label_likes"}) {
        auto label = std::dynamic_pointer_cast<ui::Label>(driver->outlet(*screen, outlet));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "") << outlet;
    }
    // While the look is missing, no view anywhere shows either sample text.
    for (const char* sample : {"妆艺", "0"})
        EXPECT_EQ(driver->viewWithText(sample), nullptr) << sample;
}

TEST_F(BRVCosmeticDetailViewControllerTest, ShareContentOfStepTwoCarriesItsPictureTheRawTitleAndTheTarget) {
    open(nullptr);
    // With no look loaded there is nothing to share, so no dictionary is returned.
    EXPECT_FALSE(screen->shareContentDict(2).has_value());

    transport->respond("MobileLookApi/GetDetail", reply(200, threeSteps));
    // A fresh detail action for the same screen loads the look after the first request failed.
    auto again = makeAction<BRVGetLookDetailAction>(*screen);
    again->requestGetLookDetail();
    loop().runUntilIdle();
    carousel()->scrollToItemAtIndex(1, false);
    auto content = screen->shareContentDict(2);
    ASSERT_TRUE(content.has_value());
    // Exactly four keys. The item title has its ';' broken into a line, while the message text
    // keeps the raw title with its ';'.
    EXPECT_EQ(content->keys().size(), 4u);
    EXPECT_EQ((*content)["imageUrl"].description(), "http://api.school.test/s2.jpg");
    EXPECT_EQ((*content)["shareType"], core::Value(2));
    EXPECT_EQ((*content)["itemTitle"].description(), "烟熏\n晚妆");
    EXPECT_EQ((*content)["content"].description(),
              "我刚用澜茜雅妆艺学院手机APP扫了烟熏;"
              "晚妆的条形码，产品的使用方法一下就出来了，还学到用它搭配出各种妆，"
              "看着就学会了，超好用的！。姐妹们，还等什么，快去下载吧！ http://api.school.test/mobile.ashx");
}

TEST_F(BRVCosmeticDetailViewControllerTest, TheShareButtonOpensAndClosesTheMenuAndTheToggleSlidesThePanel) {
    open(threeSteps);
    auto share = barButton(screen->navigationItem()->rightBarButtonItem());
    // The first tap on the share button opens the menu to a height of 163, and the second closes
    // it to 0, each after 0.3 s of driven time.
    for (double height : {163.0, 0.0}) {
        ASSERT_TRUE(driver->tap(share));
        driver->advance(0.3);
        EXPECT_EQ(outlet(*screen, "m_view_shareType")->frame().height(), height);
    }

    // The toggle is the product panel's second subview.
    auto toggle = std::dynamic_pointer_cast<ui::Button>(productPanel()->subviews().at(1));
    // Each call slides the panel: first to x 42 with the toggle selected, then back to x 220 with
    // it unselected.
    for (auto [x, selected] : {std::pair{42.0, true}, std::pair{220.0, false}}) {
        screen->onButtonActionShowOrHidden(toggle);
        driver->advance(0.5);
        EXPECT_EQ(productPanel()->frame().x(), x);
        EXPECT_EQ(toggle->isSelected(), selected);
    }
}

TEST_F(BRVCosmeticDetailViewControllerTest,
       TheProductButtonReportsItsClickToBothAnalyticsAndOpensTheStepsProduct) {
    open(threeSteps);
    // Cleared so that only the calls made by this tap are recorded.
    services::ServiceRecorder::shared().clear();
    ASSERT_TRUE(driver->tap(productButton()));
    std::vector<std::string> first;
    for (const auto& call : services::ServiceRecorder::shared().calls()) {
        if (call.operation == "sendEvent" || call.operation == "tagEvent")
            first.push_back(call.client);
    }
    // Keeps the first two analytics calls in order. With fewer than two, the list is padded with
    // empty strings and the comparison fails.
    first.resize(2);
    EXPECT_EQ(first, (std::vector<std::string>{std::string(services::GoogleAnalytics::clientName),
                                               std::string(services::InMobiAnalytics::clientName)}));
    driver->advance(1);
    ASSERT_NE(topScreen<BRVProductInfoViewController>(), nullptr);
    // Exactly one product detail request, carrying the id 31 of step 1's product.
    EXPECT_EQ(queriesTo("MobileProductApi/GetDetail").size(), 1u);
    EXPECT_EQ(queriesTo("MobileProductApi/GetDetail").front()["productID"], "31")
        << "the product is looked up by the step's product id";
}

// A like on the detail, with what was on screen, stored and asked before it.
struct LikeCase {
    const char* name;
    const char* detail; // null: the look has not arrived
    bool alreadyStored;
    bool loggedIn;
    // The Like reply body, likedFirst or likedBefore, which differ only in HadFavorited.
    const char* counts;
    bool alertShown;
    // Whether look 12 is in the local like store after the like.
    bool storedAfter;
};

class BRVCosmeticDetailViewControllerLikeTest : public BRVCosmeticDetailViewControllerTest,
                                                public ::testing::WithParamInterface<LikeCase> {};

TEST_P(BRVCosmeticDetailViewControllerLikeTest,
       ALikeShowsTheCountAlertsOnTheFirstLikeAndKeepsTheLookWhileLoggedOut) {
    const auto& like = GetParam();
    // A look with id 12 is stored before the screen opens, as if it had been liked earlier.
    if (like.alreadyStored) {
        auto stored = std::make_shared<BRVLookData>();
        stored->mid = "12";
        BRVStatusUtility::saveLookLikeData(stored);
    }
    // Setting MemberData in the standard user defaults signs this case in.
    if (like.loggedIn)
        core::UserDefaults::standard().set("MemberData", core::Value("member"));
    open(like.detail);
    transport->respond("MobileLookApi/Like", reply(200, like.counts));
    // Called directly with no sender, so it also works when the look never arrived.
    screen->onButtonActionLikeIt(nullptr);
    loop().runUntilIdle();

    // Even before the look arrives, the like is posted for 12, the id the screen was opened with.
    // The shown count is the reply's 41 in every case.
    EXPECT_EQ(sentPaths().back(), "POST MobileLookApi/Like lookID=12&token=t0k");
    EXPECT_EQ(shown("m_label_likes"), "41");
    auto alerts = ui::AlertView::visibleAlerts();
    EXPECT_EQ(!alerts.empty(), like.alertShown);
    if (!alerts.empty()) {
        EXPECT_EQ(alerts.back()->title() + "/" + alerts.back()->message(), "温馨提示/收藏成功");
    }
    EXPECT_EQ(BRVLookData::existsInDBWithID("12") != nullptr, like.storedAfter);
}

constexpr const char* likedFirst = R"({"Likes":41,"HadFavorited":0})";
constexpr const char* likedBefore = R"({"Likes":41,"HadFavorited":1})";

// Read across the table: logged out, a first like alerts and stores the look. An already stored
// look gets no alert unless the reply's HadFavorited is 1. A signed-in user gets the alert but
// nothing is stored. Before the look arrives nothing is stored, and only HadFavorited 1 alerts.
INSTANTIATE_TEST_SUITE_P(
    Likes, BRVCosmeticDetailViewControllerLikeTest,
    ::testing::Values(LikeCase{"loggedOutFirstLike", threeSteps, false, false, likedFirst, true, true},
                      LikeCase{"loggedOutStoredBefore", threeSteps, true, false, likedFirst, false, true},
                      LikeCase{"serverSaysFavorited", threeSteps, true, false, likedBefore, true, true},
                      LikeCase{"loggedInKeepsNothing", threeSteps, false, true, likedFirst, true, false},
                      LikeCase{"beforeTheLookFirstLike", nullptr, false, false, likedFirst, false, false},
                      LikeCase{"beforeTheLookFavorited", nullptr, false, false, likedBefore, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
