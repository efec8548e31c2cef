#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVProductInfoView.h"
#include "looks/BRVProductInfoViewController.h"
#include "looks/BRVReleatedLookCell.h"
#include "looks/BRVReleatedProductCell.h"
#include "looks/EGViewsTabBar.h"
#include "looks/LooksClasses.h"
#include "looks/TabsView.h"
#include "platform/services/Browser.h"
#include "platform/services/GoogleAnalytics.h"
#include "platform/ui/Button.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"
#include "tests/looks/LooksTesting.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using looks_testing::lookJSON;
using testing_support::reply;
using Screen = BRVProductInfoViewController;

// Product 101: own rating 3, average 3.2 (the bar-code lookup carries no average).
constexpr const char* productJSON = R"({"Id":101,"Title":"粉底;液","ImageUrl":"~/p/101.png",
    "Description":"轻薄;服帖","BuyLink":"http://shop.test/101","UserRate":3,"Rate":3.2})";

// A page of comments of 14, as the server pages them by 6.
std::string commentsJSON(int page) {
    constexpr int total = 14;
    std::string list;
    for (int id = (page - 1) * 6 + 1; id <= std::min(page * 6, total); ++id)
        list += (list.empty() ? "" : ",") + std::string(R"({"ID":)") + std::to_string(id) +
                R"(,"UserName":"小美","Date":"2024/01/10","Message":"好用)" + std::to_string(id) + R"("})";
    return R"({"TotalCount":14,"CurrentPage":)" + std::to_string(page) + R"(,"Comments":[)" + list + "]}";
}

std::string relatedProductsJSON(int count) {
    std::string list;
    for (int id = 0; id < count; ++id)
        list += (list.empty() ? "" : ",") + std::string(R"({"Id":)") + std::to_string(201 + id) +
                R"(,"Title":"唇膏","ImageUrl":"/p.png","UserRate":2,"Rate":4.5})";
    return "[" + list + "]";
}

class BRVProductInfoViewControllerTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerLooksClasses();
        show(std::make_shared<testing_support::PlainScreen>("home"));
        transport->respond("MobileProductApi/ScanProduct", reply(200, productJSON));
        transport->respond("MobileProductApi/GetDetail", reply(200, productJSON));
        for (int page = 1; page <= 3; ++page)
            transport->respond("pageNumber=" + std::to_string(page) + "&", reply(200, commentsJSON(page)));
        transport->respond("GetRelatedLooks", reply(200, "[" + lookJSON(7, "约会;妆", 70) + "]"));
        transport->respond("GetRelatedProducts", reply(200, relatedProductsJSON(2)));
        transport->respond("RateProduct", reply(200, "3.8"));
        transport->respond("SendQuestion", reply(200, ""));
        transport->respond("MobileLookApi/GetDetail", reply(500, ""));
    }

    std::shared_ptr<Screen> open(const std::string& productID, const std::string& barCode) {
        Go2PageUtility::go2ProductInfoViewController(home, productID, barCode);
        driver->advance(1);
        auto screen = topScreen<Screen>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static void signIn() { core::UserDefaults::standard().set("MemberData", core::Value("member")); }

    // "METHOD Method?query body" of each product and question request.
    std::vector<std::string> productRequests() const {
        std::vector<std::string> sent;
        for (const auto& order : transport->requests()) {
            for (const char* api : {"MobileProductApi/", "MobileMemberApi/"}) {
                auto at = order.url.find(api);
                if (at != std::string::npos)
                    sent.push_back(order.method + " " + order.url.substr(at + std::string(api).size()) +
                                   (order.body.empty() ? "" : " " + order.body));
            }
        }
        return sent;
    }
    size_t requestsTo(const std::string& method) const {
        size_t count = 0;
        for (const auto& request : productRequests())
            count += request.find(method) != std::string::npos;
        return count;
    }

    std::shared_ptr<ui::Button> panelButton(Screen& screen, int tag) const {
        return std::dynamic_pointer_cast<ui::Button>(screen.view()->viewWithTag(tag));
    }
    std::shared_ptr<ui::Button> flipButton(const std::shared_ptr<ui::View>& panel, int tag) const {
        return std::dynamic_pointer_cast<ui::Button>(panel->viewWithTag(tag));
    }
    template <typename ViewClass = ui::View>
    std::shared_ptr<ViewClass> outlet(const Screen& screen, std::string_view name) const {
        return std::dynamic_pointer_cast<ViewClass>(driver->outlet(screen, name));
    }
    static EGViewsTabBar& tabBar(Screen& screen) {
        return *looks_testing::firstViewOf<EGViewsTabBar>(screen.view());
    }
    // What the selected tab shows: the comments table, or a related carousel.
    static std::shared_ptr<ui::TableView> comments(Screen& screen) {
        return looks_testing::firstViewOf<ui::TableView>(tabBar(screen).contentView());
    }
    static std::shared_ptr<ui::Carousel> related(Screen& screen) {
        return looks_testing::firstViewOf<ui::Carousel>(tabBar(screen).contentView());
    }
    std::shared_ptr<ui::StarRatingView> averageStars(Screen& screen) const {
        return looks_testing::firstViewOf<ui::StarRatingView>(outlet(screen, "m_view_product"));
    }
    bool tapTab(Screen& screen, int tab) {
        for (auto& view : tabBar(screen).tabsView()->subviews()) {
            if (std::dynamic_pointer_cast<ui::Button>(view) && view->tag() == tab)
                return driver->tap(view);
        }
        return false;
    }
    // The panels not hidden, front-most last.
    std::vector<std::shared_ptr<ui::View>> shownPanels(Screen& screen) const {
        std::vector<std::shared_ptr<ui::View>> shown;
        for (auto& panel : outlet(screen, "m_view_content")->subviews()) {
            if (!panel->isHidden())
                shown.push_back(panel);
        }
        return shown;
    }
    // A finger put down on the star input at the rating, and lifted.
    void touchStars(Screen& screen, double stars) {
        auto& input = *outlet<ui::StarRatingControl>(screen, "m_control_starRate");
        auto point =
            input.convertPointTo({input.bounds().width() * stars / 5, input.bounds().midY()}, nullptr);
        driver->drag(point, point, 0.1, 1);
    }
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (auto& alert : testing_support::UiDriver::visibleAlerts())
            messages.push_back(alert->message());
        return messages;
    }
};

TEST_F(BRVProductInfoViewControllerTest, TheBarCodeWinsOverTheIdAndNeitherSendsNothing) {
    struct Case {
        const char* productID;
        const char* barCode;
        std::vector<std::string> lookups;
    };
    const Case cases[] = {
        {"101", "6901234501018", {"GET ScanProduct?barCode=6901234501018&token=t0k"}},
        {"", "6901234501018", {"GET ScanProduct?barCode=6901234501018&token=t0k"}},
        {"101", "", {"GET GetDetail?productID=101&token=t0k"}},
        // A scanned text is one value of the query, whatever it holds.
        {"", "69&token=x y", {"GET ScanProduct?barCode=69%26token%3Dx%20y&token=t0k"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.productID) + "/" + c.barCode);
        transport = testing_support::FakeTransport::install();
        auto screen = open(c.productID, c.barCode);
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> lookups;
        for (const auto& request : productRequests()) {
            if (request.find("ScanProduct") != std::string::npos ||
                request.find("GetDetail") != std::string::npos)
                lookups.push_back(request);
        }
        EXPECT_EQ(lookups, c.lookups);
        EXPECT_EQ(tabBar(*screen).selectedTab(), 0);
        EXPECT_NE(comments(*screen), nullptr);
        pop();
    }
}

TEST_F(BRVProductInfoViewControllerTest, TheProductFillsThePanelsAndThenItsCommentsAndRelatedItemsAreAsked) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(outlet<ui::StarRatingControl>(*screen, "m_control_starRate")->rating(), 3);
    EXPECT_EQ(averageStars(*screen)->rating(), 3.5);
    EXPECT_EQ(outlet<ui::Label>(*screen, "m_label_description")->text(), "轻薄;\n服帖");
    auto strip = std::dynamic_pointer_cast<ui::Button>(
        screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->currentTitle(), "粉底;液");
    EXPECT_EQ(productRequests(), (std::vector<std::string>{
                                     "GET GetDetail?productID=101&token=t0k",
                                     "GET GetComments?productID=101&pageNumber=1&pageSize=6&token=t0k",
                                     "GET GetRelatedLooks?productID=101&token=t0k",
                                     "GET GetRelatedProducts?productID=101&token=t0k",
                                 }));
    EXPECT_EQ(comments(*screen)->numberOfRows(0), 6);

    // Found by its bar code, it comes without an average: one star, the least the display rounds to.
    screen = open("", "6901234501018");
    EXPECT_EQ(averageStars(*screen)->rating(), 1);
}

TEST_F(BRVProductInfoViewControllerTest, NothingThatNeedsTheProductIsAskedBeforeItArrives) {
    transport->respond("MobileProductApi/GetDetail", reply(500, ""));
    signIn();
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    ui::AlertView::removeAllVisible();
    ASSERT_TRUE(tapTab(*screen, 1));
    ASSERT_TRUE(tapTab(*screen, 2));
    ASSERT_TRUE(driver->tap(panelButton(*screen, Screen::RateButton)));
    driver->advance(1.1);
    touchStars(*screen, 4);
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_rate"), Screen::CloseRating)));
    driver->advance(1.1);
    ASSERT_TRUE(driver->tap(panelButton(*screen, Screen::QuestionButton)));
    driver->advance(1.1);
    ASSERT_TRUE(driver->tap(outlet(*screen, "m_textField")));
    driver->type("能用多久？");
    ASSERT_TRUE(driver->tap(outlet(*screen, "m_btn_submit")));
    EXPECT_EQ(productRequests(), (std::vector<std::string>{"GET GetDetail?productID=101&token=t0k"}));
}

TEST_F(BRVProductInfoViewControllerTest, AnUnknownBarCodeIsToldAndAnyButtonLeavesTheScreen) {
    transport->respond("MobileProductApi/ScanProduct", reply(404, "no such product"));
    auto screen = open("", "123");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"没有找到该产品"});
    ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    driver->advance(1);
    EXPECT_EQ(topScreen<BRVBaseViewController>(), home);

    // While another alert is up, the not-found alert is dropped and the screen stays.
    BRVStatusUtility::showAlert("温馨提示", "别的提示", {}, "确定");
    screen = open("", "123");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"别的提示"});
    ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    driver->advance(1);
    EXPECT_EQ(topScreen<Screen>(), screen);
}

TEST_F(BRVProductInfoViewControllerTest, PanelButtonsWaitForTheirFlipButFlipButtonsDoNot) {
    signIn();
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto rate = panelButton(*screen, Screen::RateButton);
    auto question = panelButton(*screen, Screen::QuestionButton);

    ASSERT_TRUE(driver->tap(rate));
    EXPECT_TRUE(outlet(*screen, "m_view_content")->currentTransition().has_value());
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(question));
    EXPECT_FALSE(question->isSelected()) << "a panel button during a flip is ignored";
    driver->advance(0.6);
    EXPECT_EQ(shownPanels(*screen), std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_rate")});
    EXPECT_TRUE(rate->isSelected());

    // The rating panel's close button, then the description's button while that flip still runs.
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_rate"), Screen::CloseRating)));
    driver->advance(0.5);
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_product"), Screen::ToDescription)));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_productInfo")});
    EXPECT_FALSE(rate->isSelected());
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_productInfo"), Screen::FromDescription)));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_product")});

    // The question panel takes the strip's place and shows the prompt.
    ASSERT_TRUE(driver->tap(question));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_question")});
    EXPECT_TRUE(tabBar(*screen).superview()->isHidden());
    EXPECT_EQ(outlet<ui::TextView>(*screen, "m_textField")->text(), Screen::questionPrompt);
    ASSERT_TRUE(driver->tap(question));
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_product")});
    EXPECT_FALSE(tabBar(*screen).superview()->isHidden());
}

// The login screen that opens instead is the member accounts' (the journey signs in through it).
TEST_F(BRVProductInfoViewControllerTest, RatingAndQuestionLeaveThePanelsToAVisitor) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    for (int tag : {Screen::RateButton, Screen::QuestionButton}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(driver->tap(panelButton(*screen, tag)));
        driver->advance(1.1);
        EXPECT_EQ(shownPanels(*screen),
                  std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_product")});
        EXPECT_FALSE(panelButton(*screen, tag)->isSelected());
    }
}

TEST_F(BRVProductInfoViewControllerTest, ATouchedRatingIsSentOnceWhenThePanelClosesAndAnUntouchedOneNever) {
    signIn();
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto rate = panelButton(*screen, Screen::RateButton);
    auto closeRating = [&] {
        ASSERT_TRUE(driver->tap(rate));
        driver->advance(1.1);
        ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_rate"), Screen::CloseRating)));
        driver->advance(1.1);
    };
    closeRating();
    EXPECT_EQ(requestsTo("RateProduct"), 0u) << "the product's own rating set by code is no change";

    ASSERT_TRUE(driver->tap(rate));
    driver->advance(1.1);
    touchStars(*screen, 3.5);
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_rate"), Screen::CloseRating)));
    driver->advance(1.1);
    closeRating();
    EXPECT_EQ(productRequests().back(), "POST RateProduct productID=101&rate=35&token=t0k");
    EXPECT_EQ(requestsTo("RateProduct"), 1u);
    EXPECT_EQ(averageStars(*screen)->rating(), 4);

    // A changed rating goes out when the question button turns the rating panel over.
    ASSERT_TRUE(driver->tap(rate));
    driver->advance(1.1);
    touchStars(*screen, 2);
    ASSERT_TRUE(driver->tap(panelButton(*screen, Screen::QuestionButton)));
    EXPECT_EQ(productRequests().back(), "POST RateProduct productID=101&rate=20&token=t0k");
    EXPECT_FALSE(rate->isSelected());
    driver->advance(1.1);
    EXPECT_EQ(shownPanels(*screen),
              std::vector<std::shared_ptr<ui::View>>{outlet(*screen, "m_view_question")});
}

TEST_F(BRVProductInfoViewControllerTest, AQuestionIsSentWhenItHasTextAndItsOutcomeIsTold) {
    signIn();
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(driver->tap(panelButton(*screen, Screen::QuestionButton)));
    driver->advance(1.1);
    struct Case {
        const char* typed;
        bool answered;
        const char* told;
        const char* shownAfter;
    };
    const Case cases[] = {
        {"   ", true, "请输入问题", Screen::questionPrompt},
        {" 能用多久？ ", true, "您已成功提交问题", Screen::questionPrompt},
        {"油皮适合吗", false, "提交失败，请重新提交", "油皮适合吗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.answered)
            transport->respond("SendQuestion", reply(200, ""));
        else
            transport->failWith("SendQuestion", net::HttpError::TimedOut);
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_textField")));
        for (auto typed = outlet<ui::TextView>(*screen, "m_textField")->text().size(); typed > 0; --typed)
            outlet<ui::TextView>(*screen, "m_textField")->deleteBackward();
        driver->type(c.typed);
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_btn_submit")));
        EXPECT_EQ(alertMessages(), std::vector<std::string>{c.told});
        EXPECT_EQ(outlet<ui::TextView>(*screen, "m_textField")->text(), c.shownAfter);
        ui::AlertView::removeAllVisible();
    }
    EXPECT_EQ(requestsTo("SendQuestion"), 2u);
    EXPECT_EQ(
        productRequests().back(),
        "POST SendQuestion question=%E6%B2%B9%E7%9A%AE%E9%80%82%E5%90%88%E5%90%97&productID=101&token=t0k");
}

TEST_F(BRVProductInfoViewControllerTest, FourteenCommentsArriveInThreePagesEachAskedOnce) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto& table = *comments(*screen);
    auto show = [&](int row) {
        table.scrollToRow({0, row}, ui::TableViewScrollPosition::Bottom, false);
        loop().runUntilIdle();
    };
    show(4);
    EXPECT_EQ(requestsTo("GetComments"), 1u);
    show(5);
    show(4);
    show(5);
    EXPECT_EQ(requestsTo("pageNumber=2"), 1u);
    EXPECT_EQ(table.numberOfRows(0), 12);
    show(11);
    show(13);
    EXPECT_EQ(table.numberOfRows(0), 14);
    EXPECT_EQ(requestsTo("pageNumber=3"), 1u);
    EXPECT_EQ(requestsTo("GetComments"), 3u);
    EXPECT_EQ(table.numberOfRows(0), 14);
}

TEST_F(BRVProductInfoViewControllerTest, ACommentPageIsAskedOnceWhileOnItsWayAndAnOldPageIsNotAddedAgain) {
    // Page 2 answers with page 1 again: nothing is added, and the next showing asks page 2 again.
    transport->respond("pageNumber=2&", reply(200, commentsJSON(1)));
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto& table = *comments(*screen);
    for (int row : {5, 4, 5}) {
        table.scrollToRow({0, row}, ui::TableViewScrollPosition::Bottom, false);
        table.layoutIfNeeded();
    }
    loop().runUntilIdle();
    EXPECT_EQ(requestsTo("pageNumber=2"), 1u) << "asked again while on its way";
    EXPECT_EQ(table.numberOfRows(0), 6);
    table.scrollToRow({0, 4}, ui::TableViewScrollPosition::Bottom, false);
    table.scrollToRow({0, 5}, ui::TableViewScrollPosition::Bottom, false);
    loop().runUntilIdle();
    EXPECT_EQ(requestsTo("pageNumber=2"), 2u) << "the page after the last one held is asked again";
}

TEST_F(BRVProductInfoViewControllerTest, ACommentPageThatNamesNoNumberIsTheOneAskedFor) {
    for (int page = 1; page <= 3; ++page) {
        auto json = commentsJSON(page);
        auto named = json.find(R"("CurrentPage":)");
        json.erase(named, json.find(',', named) + 1 - named);
        transport->respond("pageNumber=" + std::to_string(page) + "&", reply(200, json));
    }
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    auto& table = *comments(*screen);
    EXPECT_EQ(table.numberOfRows(0), 6);
    table.scrollToRow({0, 5}, ui::TableViewScrollPosition::Bottom, false);
    loop().runUntilIdle();
    EXPECT_EQ(table.numberOfRows(0), 12);
    table.scrollToRow({0, 11}, ui::TableViewScrollPosition::Bottom, false);
    loop().runUntilIdle();
    EXPECT_EQ(table.numberOfRows(0), 14);
    EXPECT_EQ(requestsTo("pageNumber=1&"), 1u);
    EXPECT_EQ(requestsTo("pageNumber=3&"), 1u);
}

TEST_F(BRVProductInfoViewControllerTest, RelatedTabsAskAtEveryTapAndTheirCarouselsStandOnTheSecondOfSeveral) {
    struct Case {
        int relatedProducts;
        int start;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.relatedProducts);
        transport->respond("GetRelatedProducts", reply(200, relatedProductsJSON(c.relatedProducts)));
        auto screen = open("101", "");
        ASSERT_NE(screen, nullptr);
        services::GoogleAnalytics::shared().reset();
        services::GoogleAnalytics::shared().trackerWithName("tracker", "UA-0000000-1");
        size_t asked = requestsTo("GetRelatedProducts");
        ASSERT_TRUE(tapTab(*screen, 2));
        ASSERT_TRUE(tapTab(*screen, 2));
        EXPECT_EQ(requestsTo("GetRelatedProducts"), asked + 2);
        EXPECT_EQ(related(*screen)->currentItemIndex(), c.start);
        auto cell = std::dynamic_pointer_cast<BRVReleatedProductCell>(related(*screen)->itemViewAtIndex(0));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_view_rate->rating(), 4.5);
        EXPECT_EQ(cell->m_label_title_up->text(), "唇膏");
        pop();
    }
}

TEST_F(BRVProductInfoViewControllerTest, ARelatedProductOpensItsScreenAndARelatedLookItsDetail) {
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tapTab(*screen, 2));
    auto& products = *related(*screen);
    ASSERT_TRUE(driver->tap(products.itemViewAtIndex(products.currentItemIndex())));
    driver->advance(1);
    auto next = topScreen<Screen>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, screen);
    EXPECT_EQ(requestsTo("GetDetail?productID=202&"), 1u);
    pop();

    ASSERT_TRUE(tapTab(*screen, 1));
    auto& looks = *related(*screen);
    auto look = std::dynamic_pointer_cast<BRVReleatedLookCell>(looks.itemViewAtIndex(0));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->m_label_name->text(), "约会\n妆");
    EXPECT_EQ(look->m_label_likes->text(), "70");
    ASSERT_TRUE(driver->tap(look));
    driver->advance(1);
    auto detail = topScreen<BRVCosmeticDetailViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->m_int_lookID, 7);
}

TEST_F(BRVProductInfoViewControllerTest, TheBuyButtonOpensOnlyAWebAddressAndTheDefaultShopWithoutALink) {
    core::Settings::set("defaultShopURL", "https://shop.test/");
    struct Case {
        const char* link;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"http://shop.test/101", {"http://shop.test/101"}},
        {"", {"https://shop.test/"}},
        {"javascript:alert(1)", {}},
        {"file:///etc/passwd", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        transport->respond(
            "MobileProductApi/GetDetail",
            reply(200, std::string(R"({"Id":101,"Title":"粉底","BuyLink":")") + c.link + R"("})"));
        auto screen = open("101", "");
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> opened;
        services::Browser::setLauncher([&](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
        ASSERT_TRUE(driver->tap(panelButton(*screen, Screen::BuyButton)));
        services::Browser::setLauncher({});
        EXPECT_EQ(opened, c.opened);
        pop();
    }
}

// A recorder of the slide view's taps.
class SlideTaps final : public BRVProductInfoViewDelegate {
public:
    void productInfoViewImagePager(BRVProductInfoView&, unsigned index) override { taps.push_back(index); }
    std::vector<unsigned> taps;
};

TEST_F(BRVProductInfoViewControllerTest, TheSlideViewLaysItsPicturesSideBySideAndTellsWhichWasTapped) {
    auto slides = std::make_shared<BRVProductInfoView>(
        ui::Rect{0, 100, 320, 120},
        std::vector<BRVProductInfoView::Slide>{{"一", ""}, {"二", ""}, {"三", ""}});
    auto taps = std::make_shared<SlideTaps>();
    slides->setDelegate(taps);
    home->view()->addSubview(slides);
    slides->layoutIfNeeded();
    auto scroll = slides->scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->contentSize(), (ui::Size{576, 120}));
    ASSERT_EQ(scroll->subviews().size(), 3u);
    EXPECT_EQ(scroll->subviews()[1]->frame(), (ui::Rect{192, 0, 182, 120}));
    ASSERT_TRUE(driver->tap(scroll->subviews()[1]));
    EXPECT_EQ(taps->taps, std::vector<unsigned>{1});
}

} // namespace
