/*
 * Sets up the product information screen for tests. SetUp answers every request the screen makes:
 * the product, three pages of comments, related looks and products, rating and question posts,
 * with a 500 for look details. Tests call open, which goes through the router, then reach the tab
 * bar, panels, buttons and star input through the helpers. productRequests and requestsTo reduce
 * the transport's log to product and member API calls so tests can count what was sent.
 */
#pragma once

#include "looks/BRVProductInfoViewController.h"
#include "looks/EGViewsTabBar.h"
#include "looks/LooksClasses.h"
#include "looks/TabsView.h"
#include "platform/ui/Button.h"
#include "shell/Go2PageUtility.h"
#include "tests/looks/LooksTesting.h"
#include "tests/support/ScreenHarness.h"

#include <algorithm>
#include <string>
#include <vector>

namespace looks_testing {

// Product 101: own rating 3, average 3.2 (the bar-code lookup carries no average).
constexpr const char* productJSON = R"({"Id":101,"Title":"粉底;液","ImageUrl":"~/p/101.png",
    "Description":"轻薄;服帖","BuyLink":"http://shop.test/101","UserRate":3,"Rate":3.2})";

// A page of comments of 14, as the server pages them by 6.
inline std::string commentsJSON(int page) {
    // Page ids run from (page-1)*6+1 to page*6, capped at 14: page 1 gives 1 to 6, page 3 gives 13
    // and 14, and page 4 gives an empty list.
    constexpr int total = 14;
    std::string list;
    for (int id = (page - 1) * 6 + 1; id <= std::min(page * 6, total); ++id)
        list += (list.empty() ? "" : ",") + std::string(R"({"ID":)") + std::to_string(id) +
                R"(,"UserName":"小美","Date":"2024/01/10","Message":"好用)" + std::to_string(id) + R"("})";
    // The total in the body is fixed at 14, the same as the constant above, for every page asked.
    return R"({"TotalCount":14,"CurrentPage":)" + std::to_string(page) + R"(,"Comments":[)" + list + "]}";
}

// Builds a JSON array of count products with ids from 201: count 2 gives 201 and 202, and count 0
// gives an empty array.
inline std::string relatedProductsJSON(int count) {
    std::string list;
    for (int id = 0; id < count; ++id)
        list += (list.empty() ? "" : ",") + std::string(R"({"Id":)") + std::to_string(201 + id) +
                R"(,"Title":"唇膏","ImageUrl":"/p.png","UserRate":2,"Rate":4.5})";
    return "[" + list + "]";
}

// The product screen opened through the router over a plain home screen, with every request it makes
// answered.
class ProductInfoScreenTest : public testing_support::ScreenTest {
protected:
    using Screen = BRVProductInfoViewController;
    using Panels = BRVProductInfoPanels;

    // The home screen is shown first. Each reply is then registered under a fragment of the
    // request URL.
    void SetUp() override {
        using testing_support::reply;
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
        // Look detail requests get a 500, so a test that reaches a look detail sees a failed
        // reply.
        transport->respond("MobileLookApi/GetDetail", reply(500, ""));
    }

    // Routes from the home screen and advances the driver by 1 so the pushed screen is on top; a
    // null result also records a test failure.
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
        // For each logged request, each of the two API prefixes found in its URL adds the method,
        // the path after the prefix with its query, and the body when there is one. A GET to
        // .../MobileProductApi/GetDetail?id=101 becomes "GET GetDetail?id=101".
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
        // Each entry holding the text anywhere adds one; a name found inside a longer path still
        // counts.
        size_t count = 0;
        for (const auto& request : productRequests())
            count += request.find(method) != std::string::npos;
        return count;
    }

    // Searches the whole screen view for the tag; a view with that tag that is not a button gives
    // null.
    std::shared_ptr<ui::Button> panelButton(Screen& screen, int tag) const {
        return std::dynamic_pointer_cast<ui::Button>(screen.view()->viewWithTag(tag));
    }
    // Same search limited to one panel, so a matching tag on another panel is not found.
    std::shared_ptr<ui::Button> flipButton(const std::shared_ptr<ui::View>& panel, int tag) const {
        return std::dynamic_pointer_cast<ui::Button>(panel->viewWithTag(tag));
    }
    template <typename ViewClass = ui::View>
    std::shared_ptr<ViewClass> outlet(const Screen& screen, std::string_view name) const {
        return std::dynamic_pointer_cast<ViewClass>(driver->outlet(screen, name));
    }
    // Needs a tab bar somewhere in the screen's view tree, since the found pointer is dereferenced
    // directly.
    static EGViewsTabBar& tabBar(Screen& screen) { return *firstViewOf<EGViewsTabBar>(screen.view()); }
    // What the selected tab shows: the comments table, or a related carousel.
    static std::shared_ptr<ui::TableView> comments(Screen& screen) {
        // Only the content view under the tab bar is searched, so this finds the selected tab's
        // table, or null while a carousel tab is shown.
        return firstViewOf<ui::TableView>(tabBar(screen).contentView());
    }
    static std::shared_ptr<ui::Carousel> related(Screen& screen) {
        return firstViewOf<ui::Carousel>(tabBar(screen).contentView());
    }
    std::shared_ptr<ui::StarRatingView> averageStars(Screen& screen) const {
        return firstViewOf<ui::StarRatingView>(outlet(screen, "m_view_product"));
    }
    // Tab buttons carry their tab index as tag; returns whether the driver's tap landed, or false
    // when no button has that tag.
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
        // Panels are the direct subviews of the content outlet, kept in subview order.
        for (auto& panel : outlet(screen, "m_view_content")->subviews()) {
            if (!panel->isHidden())
                shown.push_back(panel);
        }
        return shown;
    }
    // A finger put down on the star input at the rating, and lifted.
    void touchStars(Screen& screen, double stars) {
        // x is the rating's share of five across the control and y its middle: 3 stars on a
        // control 100 wide touches x 60. The null target converts the point to window coordinates
        // for the driver.
        auto& input = *outlet<ui::StarRatingControl>(screen, "m_control_starRate");
        auto point =
            input.convertPointTo({input.bounds().width() * stars / 5, input.bounds().midY()}, nullptr);
        // A drag from a point to the same point is one touch put down and lifted at that place.
        driver->drag(point, point, 0.1, 1);
    }
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (auto& alert : testing_support::UiDriver::visibleAlerts())
            messages.push_back(alert->message());
        return messages;
    }
};

} // namespace looks_testing
