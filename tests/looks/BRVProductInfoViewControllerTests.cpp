/*
 * Tests how the product screen loads: which lookup it sends for a product id or a bar code, what
 * the product reply fills in, what waits for the product, how an unknown bar code is handled, and
 * where the buy button leads. Each test opens the screen through the shared fixture, whose fake
 * transport records requests. productRequests() lists them as method, endpoint and query, each
 * ending with the token. Looping tests give every case a fresh transport or reply and pop the
 * screen at the end, so the next case opens its own.
 */
#include "platform/services/browser/Browser.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/looks/ProductInfoScreenTest.h"

#include <gtest/gtest.h>

namespace {

using testing_support::reply;

class BRVProductInfoViewControllerTest : public looks_testing::ProductInfoScreenTest {};

TEST_F(BRVProductInfoViewControllerTest, TheBarCodeWinsOverTheIdAndNeitherSendsNothing) {
    struct Case {
        const char* productID;
        const char* barCode;
        std::vector<std::string> lookups;
    };
    // When both an id and a bar code are given, only ScanProduct goes out. When neither is given,
    // no lookup is sent, yet the screen still opens on tab 0 with its comment table.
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
        // A new transport for each case, so lookups from earlier cases are not counted.
        transport = testing_support::FakeTransport::install();
        auto screen = open(c.productID, c.barCode);
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> lookups;
        // Keeps only the two lookup endpoints, dropping requests such as GetComments that follow a
        // product.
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
    // The rating control shows the product's own rating (3), and the average stars show the
    // product's average (3.5).
    EXPECT_EQ(outlet<ui::StarRatingControl>(*screen, "m_control_starRate")->rating(), 3);
    EXPECT_EQ(averageStars(*screen)->rating(), 3.5);
    // Each ';' in the description is followed by a line break on the label.
    EXPECT_EQ(outlet<ui::Label>(*screen, "m_label_description")->text(), "轻薄;\n服帖");
    auto strip = std::dynamic_pointer_cast<ui::Button>(
        screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    ASSERT_NE(strip, nullptr);
    // The button tagged as the back button carries the product's title, with its ';' left as it
    // is.
    EXPECT_EQ(strip->currentTitle(), "粉底;液");
    // Comments, related looks and related products are asked only after GetDetail, and in this
    // order. Comments are fetched six to a page, starting at page 1.
    EXPECT_EQ(productRequests(), (std::vector<std::string>{
                                     "GET GetDetail?productID=101&token=t0k",
                                     "GET GetComments?productID=101&pageNumber=1&pageSize=6&token=t0k",
                                     "GET GetRelatedLooks?productID=101&token=t0k",
                                     "GET GetRelatedProducts?productID=101&token=t0k",
                                 }));
    // Six rows fill the first page of comments.
    EXPECT_EQ(comments(*screen)->numberOfRows(0), 6);

    // Found by its bar code, it comes without an average: one star, the least the display rounds to.
    screen = open("", "6901234501018");
    EXPECT_EQ(averageStars(*screen)->rating(), 1);
}

TEST_F(BRVProductInfoViewControllerTest, NothingThatNeedsTheProductIsAskedBeforeItArrives) {
    // GetDetail fails with 500, so the product never arrives.
    transport->respond("MobileProductApi/GetDetail", reply(500, ""));
    signIn();
    auto screen = open("101", "");
    ASSERT_NE(screen, nullptr);
    // The failure's alert is removed so that the taps below reach the screen.
    ui::AlertView::removeAllVisible();
    // Tabs, a touched rating closed by its panel, and a typed and submitted question each need the
    // product. None of them sends anything.
    ASSERT_TRUE(tapTab(*screen, 1));
    ASSERT_TRUE(tapTab(*screen, 2));
    ASSERT_TRUE(driver->tap(panelButton(*screen, Panels::RateButton)));
    driver->advance(1.1);
    touchStars(*screen, 4);
    ASSERT_TRUE(driver->tap(flipButton(outlet(*screen, "m_view_rate"), Panels::CloseRating)));
    driver->advance(1.1);
    ASSERT_TRUE(driver->tap(panelButton(*screen, Panels::QuestionButton)));
    driver->advance(1.1);
    ASSERT_TRUE(driver->tap(outlet(*screen, "m_textField")));
    driver->type("能用多久？");
    ASSERT_TRUE(driver->tap(outlet(*screen, "m_btn_submit")));
    // GetDetail stays the only request.
    EXPECT_EQ(productRequests(), (std::vector<std::string>{"GET GetDetail?productID=101&token=t0k"}));
}

TEST_F(BRVProductInfoViewControllerTest, AnUnknownBarCodeIsToldAndAnyButtonLeavesTheScreen) {
    // ScanProduct answers 404 with a plain-text body.
    transport->respond("MobileProductApi/ScanProduct", reply(404, "no such product"));
    auto screen = open("", "123");
    ASSERT_NE(screen, nullptr);
    // The 404 becomes a single alert. Pressing its 确定 button pops the screen back to home.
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
    // Once the other alert is dismissed, the product screen is still on top.
    EXPECT_EQ(topScreen<Screen>(), screen);
}

TEST_F(BRVProductInfoViewControllerTest, TheBuyButtonOpensOnlyAWebAddressAndTheDefaultShopWithoutALink) {
    // The address the buy button falls back on when the product has no link.
    core::Settings::set("defaultShopURL", "https://shop.test/");
    struct Case {
        const char* link;
        std::vector<std::string> opened;
    };
    // Only http and https addresses open. A javascript: or file: link opens nothing, not even the
    // default shop.
    const Case cases[] = {
        {"http://shop.test/101", {"http://shop.test/101"}},
        {"", {"https://shop.test/"}},
        {"javascript:alert(1)", {}},
        {"file:///etc/passwd", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // BuyLink is pasted into the JSON as is. None of the four links holds a quote or a
        // backslash, so the reply stays valid JSON.
        transport->respond(
            "MobileProductApi/GetDetail",
            reply(200, std::string(R"({"Id":101,"Title":"粉底","BuyLink":")") + c.link + R"("})"));
        auto screen = open("101", "");
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> opened;
        // Replaces the launcher to record what would open; the address is its last argument.
        services::Browser::setLauncher([&](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
        ASSERT_TRUE(driver->tap(panelButton(*screen, Panels::BuyButton)));
        // Restores the default launcher right after the tap.
        services::Browser::setLauncher({});
        EXPECT_EQ(opened, c.opened);
        pop();
    }
}

} // namespace
