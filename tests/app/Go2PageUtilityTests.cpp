#include "app/composition/AppClasses.h"
#include "events/BRVCityListViewController.h"
#include "events/BRVCityRoadShowListViewController.h"
#include "events/BRVMyReservationViewController.h"
#include "events/BRVPromotionListViewController.h"
#include "events/BRVReservationViewController.h"
#include "events/BRVRoadShowTimeSelectViewController.h"
#include "events/BRVShopSearchViewController.h"
#include "events/BRVStoreDetailViewController.h"
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVNewSearchResultViewController.h"
#include "looks/BRVProductInfoViewController.h"
#include "member/BRVPersonalCenterViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/services/browser/Browser.h"
#include "platform/services/location/PositionService.h"
#include "shell/BRVPolicyViewController.h"
#include "shell/BRVWebViewController.h"
#include "shell/Go2PageUtility.h"
#include "tests/support/ScreenHarness.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class WebsiteRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records the last launcher argument as the address opened, and reports success without
        // starting any browser.
        services::Browser::setLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
    }
    // An empty launcher afterwards keeps later tests from reaching this fixture's vector.
    void TearDown() override { services::Browser::setLauncher({}); }

    std::vector<std::string> opened;
};

TEST_F(WebsiteRouteTest, OpensHttpAndHttpsAddressesAsGiven) {
    Go2PageUtility::go2WebsiteWithURLStr("http://www.example.com/points?member=7");
    // The Value overload must pass a non-ASCII path through unchanged.
    Go2PageUtility::go2WebsiteWithURLStr(core::Value(std::string("https://shop.example.cn/商品")));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com/points?member=7",
                                                "https://shop.example.cn/商品"}));
}

TEST_F(WebsiteRouteTest, OpensNothingForMissingEmptyOrUnsafeAddresses) {
    // Absent, null, empty, not an address, a leading space, no scheme, the javascript and file
    // schemes, a string starting with a dash, and a number. None of these may reach the launcher.
    for (auto const& value : {core::Value(), core::Value::null(), core::Value(""), core::Value("not a url"),
                              core::Value(" http://www.example.com"), core::Value("www.example.com"),
                              core::Value("javascript:alert(1)"), core::Value("file:///etc/passwd"),
                              core::Value("-oProxyCommand=x"), core::Value(42)}) {
        // Traces each value as JSON, so a failure names the address that got through.
        SCOPED_TRACE(value.toJSON());
        Go2PageUtility::go2WebsiteWithURLStr(value);
    }
    EXPECT_TRUE(opened.empty());
}

} // namespace

namespace {

// A road show with one slot.
std::shared_ptr<BRVRoadShowData> demoRoadShow() {
    // Road show 13 with one slot that can be reserved. The time-slot and reservation cases check
    // that its id arrives as mid.
    return BRVRoadShowData::fromJSON(*core::Value::fromJSON(
        R"({"Id":13,"Status":"Active","TimePeriods":[{"Time":"10:00-11:00","CanReservate":true}]})"));
}

// Reservation 41, checked as mid by the "my reservations" case.
std::shared_ptr<BRVReservationData> demoReservation() {
    return BRVReservationData::fromJSON(*core::Value::fromJSON(
        R"({"Id":41,"Venue":"淮海店","Time":"2026/05/10 14:00","Status":"Reserved"})"));
}

// Every destination of the router on the app's registrations, from a home screen's stack.
class Go2PageUtilityRouteTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerAppClasses();
        // The road shows find no position rather than the system's.
        services::PositionService::shared().setSystemSource(nullptr);
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }
    void TearDown() override {
        // Resets the shared position service, so the null source does not outlast this fixture.
        services::PositionService::shared().reset();
        ScreenTest::TearDown();
    }
};

TEST_F(Go2PageUtilityRouteTest, EveryDestinationShowsItsScreenWithItsLayoutAndEntryProperties) {
    // swaps is true when the route makes a new stack the drawer's centre, leaving the caller's
    // stack with only its root. When false, the screen is pushed onto the caller's stack, which
    // then holds two.
    struct Case {
        const char* name;
        std::function<void(const Go2PageUtility::Caller&)> go;
        const char* layout;
        bool swaps;
        // By default a case checks no entry properties.
        std::function<void(ui::ViewController&)> check{[](ui::ViewController&) {}};
    };
    const Case cases[] = {
        {"web page",
         [](auto& caller) { Go2PageUtility::go2WebViewController(caller, "课程", "http://school.test/a"); },
         "BRVWebViewController", false,
         [](ui::ViewController& screen) {
             auto& page = dynamic_cast<BRVWebViewController&>(screen);
             EXPECT_EQ(page.m_str_title, "课程");
             EXPECT_EQ(page.m_str_url, "http://school.test/a");
         }},
        {"home", [](auto& caller) { Go2PageUtility::go2NewCosmeticViewController(caller); },
         "BRVNewCosmeticViewController_i5", true},
        {"look detail", [](auto& caller) { Go2PageUtility::go2CosmeticDetailViewController(caller, 7); },
         "BRVCosmeticDetailViewController_i5", false,
         [](ui::ViewController& screen) {
             EXPECT_EQ(dynamic_cast<BRVCosmeticDetailViewController&>(screen).m_int_lookID, 7);
         }},
        {"search", [](auto& caller) { Go2PageUtility::go2NewCosmeticSearchViewController(caller); },
         "BRVNewSearchViewController_i5", false},
        {"results", [](auto& caller) { Go2PageUtility::go2NewCosmeticSearchResultViewController(caller); },
         "BRVNewSearchResultViewController_i5", false},
        {"results of a category",
         [](auto& caller) { Go2PageUtility::go2SearchResultViewController(caller, "唇", 3, "唇妆"); },
         "BRVNewSearchResultViewController_i5", false,
         [](ui::ViewController& screen) {
             auto& results = dynamic_cast<BRVNewSearchResultViewController&>(screen);
             EXPECT_EQ(results.m_str_keyword, "唇");
             EXPECT_EQ(results.m_int_categoryID, 3);
             EXPECT_EQ(results.m_str_categoryName, "唇妆");
         }},
        {"road shows", [](auto& caller) { Go2PageUtility::go2RoadShowListViewController(caller); },
         "BRVRoadShowListViewController", true},
        {"road-show help", [](auto& caller) { Go2PageUtility::go2RoadShowHelpViewController(caller); },
         "BRVRoadShowHelpViewController", false},
        {"time slots",
         [](auto& caller) { Go2PageUtility::go2RoadShowTimeSelectViewController(caller, demoRoadShow()); },
         "BRVRoadShowTimeSelectViewController", false,
         [](ui::ViewController& screen) {
             EXPECT_EQ(dynamic_cast<BRVRoadShowTimeSelectViewController&>(screen).m_data_roadShow->mid, 13);
         }},
        {"a city's road shows",
         [](auto& caller) { Go2PageUtility::go2CityRoadShowListViewController(caller, "4", "重庆"); },
         "BRVCityRoadShowListViewController", false,
         [](ui::ViewController& screen) {
             auto& list = dynamic_cast<BRVCityRoadShowListViewController&>(screen);
             EXPECT_EQ(list.m_str_cityId, "4");
             EXPECT_EQ(list.m_str_cityName, "重庆");
         }},
        {"city list", [](auto& caller) { Go2PageUtility::go2CityListViewController(caller, true); },
         "BRVCityListViewController", false,
         [](ui::ViewController& screen) {
             auto& list = dynamic_cast<BRVCityListViewController&>(screen);
             EXPECT_TRUE(list.m_bool_isStoreByCity);
             // The city list's shop-search delegate is the calling home screen, held weakly.
             EXPECT_EQ(list.m_delegate_shopSearch.lock()->className(), "PlainScreen");
         }},
        {"store locator of a promotion",
         [](auto& caller) { Go2PageUtility::go2ShopSearchListViewController(caller, "7"); },
         "BRVShopSearchViewController", true,
         [](ui::ViewController& screen) {
             EXPECT_EQ(dynamic_cast<BRVShopSearchViewController&>(screen).m_str_promotionId, "7");
         }},
        {"store map",
         [](auto& caller) {
             auto store = std::make_shared<BRVStoreData>();
             store->mid = 5;
             // Two stores, with the second, mid 5, selected at index 1.
             Go2PageUtility::go2StoreDetailViewController(caller, {std::make_shared<BRVStoreData>(), store},
                                                          1);
         },
         "BRVStoreDetailViewController", false,
         [](ui::ViewController& screen) {
             auto& map = dynamic_cast<BRVStoreDetailViewController&>(screen);
             ASSERT_EQ(map.m_arr_store.size(), 2u);
             EXPECT_EQ(map.m_arr_store[1]->mid, 5);
             EXPECT_EQ(map.m_int_selectedIndex, 1);
         }},
        {"reservation form",
         [](auto& caller) { Go2PageUtility::go2ReservationViewController(caller, demoRoadShow()); },
         "BRVReservationViewController", false,
         [](ui::ViewController& screen) {
             EXPECT_EQ(dynamic_cast<BRVReservationViewController&>(screen).m_data_roadshow->mid, 13);
         }},
        {"my reservations",
         [](auto& caller) { Go2PageUtility::go2MyReservationViewController(caller, demoReservation()); },
         "BRVMyReservationViewController", false,
         [](ui::ViewController& screen) {
             EXPECT_EQ(dynamic_cast<BRVMyReservationViewController&>(screen).m_data_reservation->mid, 41);
         }},
        {"all my reservations",
         [](auto& caller) { Go2PageUtility::go2MyReservationViewController(caller, nullptr); },
         "BRVMyReservationViewController", false,
         [](ui::ViewController& screen) {
             EXPECT_FALSE(dynamic_cast<BRVMyReservationViewController&>(screen).m_data_reservation);
         }},
        {"promotions", [](auto& caller) { Go2PageUtility::go2PromotionListViewController(caller, "7"); },
         "BRVPromotionListViewController", true,
         [](ui::ViewController& screen) {
             EXPECT_EQ(dynamic_cast<BRVPromotionListViewController&>(screen).m_str_storeID, "7");
         }},
        {"favourites", [](auto& caller) { Go2PageUtility::go2LikeViewController(caller); },
         "BRVLikeViewController_i5", true},
        {"scan", [](auto& caller) { Go2PageUtility::go2ProductScanViewController(caller); },
         "BRVProductScanViewController", true},
        {"product",
         [](auto& caller) { Go2PageUtility::go2ProductInfoViewController(caller, "101", "6901234501018"); },
         "BRVProductInfoViewController_i5", false,
         [](ui::ViewController& screen) {
             auto& product = dynamic_cast<BRVProductInfoViewController&>(screen);
             EXPECT_EQ(product.m_str_productID, "101");
             EXPECT_EQ(product.m_str_barCode, "6901234501018");
         }},
        {"login", [](auto& caller) { Go2PageUtility::go2LoginViewController(caller); },
         "BRVLoginViewController_i5", true},
        {"login, always pushed",
         [](auto& caller) { Go2PageUtility::go2LoginViewControllerByNoLogin(caller); },
         "BRVLoginViewController_i5", false},
        {"registration", [](auto& caller) { Go2PageUtility::go2RegisterViewController(caller); },
         "BRVRegisterViewController_i5", true},
        {"forgotten password", [](auto& caller) { Go2PageUtility::go2ForgetPasswordViewController(caller); },
         "BRVForgetPasswordViewController_i5", false},
        {"password change", [](auto& caller) { Go2PageUtility::go2ModifyPasswordViewController(caller); },
         "BRVModifyPasswordViewController_i5", false},
        {"terms", [](auto& caller) { Go2PageUtility::go2PolicyViewController(caller, true); },
         "BRVPolicyViewController", false,
         [](ui::ViewController& screen) {
             EXPECT_TRUE(dynamic_cast<BRVPolicyViewController&>(screen).m_bool_isRegister);
         }},
        {"personal centre", [](auto& caller) { Go2PageUtility::go2PersonalCenterViewController(caller); },
         "BRVPersonalCenterViewController_i5", true},
        {"my points", [](auto& caller) { Go2PageUtility::go2MyPointsViewController(caller); },
         "BRVMyPointsViewController_i5", false},
        {"my questions", [](auto& caller) { Go2PageUtility::go2MyQAViewController(caller); },
         "BRVMyQAViewController", false},
        {"personal information",
         [](auto& caller) { Go2PageUtility::go2MyPersonalInfoViewController(caller); },
         "BRVMyPersonalInfoViewController_i5", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh stack per case, so the size check starts from its single root.
        auto stack =
            BRVNavigationController::withRoot(std::make_shared<testing_support::PlainScreen>("home"));
        drawer->setCenterViewController(stack, false);
        driver->advance(1);
        // The route is called with the stack's top screen as its caller.
        row.go(stack->topViewController());
        driver->advance(1);
        auto shown = topScreen<BRVBaseViewController>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->layoutName(), row.layout);
        // For example, "road shows" swaps, so the centre is no longer this stack and the stack
        // keeps 1 screen. "search" pushes, giving 2.
        EXPECT_EQ(drawer->centerViewController() != stack, row.swaps);
        EXPECT_EQ(stack->viewControllers().size(), row.swaps ? 1u : 2u);
        row.check(*shown);
        // Removes any alerts a screen raised, so they do not sit over the next case.
        ui::AlertView::removeAllVisible();
    }
}

// A screen of a class that a route watches, standing in for the real one.
class WatchedScreen : public testing_support::PlainScreen {
public:
    // Reports the class name it is given, so a route takes it for that screen.
    explicit WatchedScreen(std::string_view name) : m_className(name) {}
    std::string className() const override { return m_className; }

private:
    std::string m_className;
};

// These three routes swap the centre from a plain stack, as the first test shows. With the screen
// they watch in the stack, they push instead: home, watched, plain and the new screen make 4.
TEST_F(Go2PageUtilityRouteTest, RoutesArePushedOverTheScreensTheyWatch) {
    using Route = void (*)(const Go2PageUtility::Caller&);
    struct Case {
        const char* name;
        Route go;
        std::string_view watched;
    };
    const Case cases[] = {
        {"road shows over the personal centre",
         [](const Go2PageUtility::Caller& caller) { Go2PageUtility::go2RoadShowListViewController(caller); },
         BRVPersonalCenterViewController::name},
        {"promotions over a store's map",
         [](const Go2PageUtility::Caller& caller) {
             Go2PageUtility::go2PromotionListViewController(caller, "7");
         },
         BRVStoreDetailViewController::name},
        {"the store locator over promotions",
         [](const Go2PageUtility::Caller& caller) {
             Go2PageUtility::go2ShopSearchListViewController(caller, "7");
         },
         BRVPromotionListViewController::name},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto stack =
            BRVNavigationController::withRoot(std::make_shared<testing_support::PlainScreen>("home"));
        stack->pushViewController(std::make_shared<WatchedScreen>(row.watched), false);
        // A plain screen goes over the watched one, so the route must look below the top screen to
        // find it.
        stack->pushViewController(std::make_shared<testing_support::PlainScreen>(), false);
        drawer->setCenterViewController(stack, false);
        driver->advance(1);
        row.go(stack->topViewController());
        driver->advance(1);
        EXPECT_TRUE(drawer->centerViewController() == stack) << "the stack was swapped";
        EXPECT_EQ(stack->viewControllers().size(), 4u);
        ui::AlertView::removeAllVisible();
    }
}

// Screens that wait for a login, as kinds of the product-information and time-slot screens.
class WaitingProductScreen : public testing_support::PlainScreen {
public:
    std::string className() const override { return "WaitingProductScreen"; }
};

class WaitingTimeSlotScreen : public testing_support::PlainScreen {
public:
    std::string className() const override { return "WaitingTimeSlotScreen"; }
};

TEST_F(Go2PageUtilityRouteTest, LoginAndRegistrationArePushedOverAWaitingScreenAndElseMadeTheCentre) {
    auto& registry = core::ClassRegistry::shared();
    // Each waiting class is registered with the name of the screen it is a kind of, which lets the
    // routes recognise it through the registry.
    registry.add<WaitingProductScreen>("WaitingProductScreen",
                                       std::string(BRVProductInfoViewController::name));
    registry.add<WaitingTimeSlotScreen>("WaitingTimeSlotScreen",
                                        std::string(BRVRoadShowTimeSelectViewController::name));
    using Route = void (*)(const Go2PageUtility::Caller&);
    struct Case {
        const char* name;
        Route go;
        std::vector<std::shared_ptr<ui::ViewController>> above;
        bool pushes;
    };
    // pushes means the login or registration screen goes onto this stack; otherwise a new stack
    // becomes the centre and this one is left unchanged. The second case pushes even though a
    // plain screen sits above the waiting one.
    const std::vector<Case> cases = {
        {"login over the product",
         Go2PageUtility::go2LoginViewController,
         {std::make_shared<WaitingProductScreen>()},
         true},
        {"registration over the time slots and another screen",
         Go2PageUtility::go2RegisterViewController,
         {std::make_shared<WaitingTimeSlotScreen>(), std::make_shared<testing_support::PlainScreen>()},
         true},
        {"login over another screen",
         Go2PageUtility::go2LoginViewController,
         {std::make_shared<testing_support::PlainScreen>()},
         false},
        {"login with no caller", nullptr, {}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto stack =
            BRVNavigationController::withRoot(std::make_shared<testing_support::PlainScreen>("home"));
        for (const auto& screen : row.above)
            stack->pushViewController(screen, false);
        drawer->setCenterViewController(stack, false);
        driver->advance(1);
        if (row.go)
            row.go(stack->topViewController());
        else
            Go2PageUtility::go2LoginViewController(nullptr);
        driver->advance(1);
        EXPECT_EQ(drawer->centerViewController() == stack, row.pushes);
        // Home plus the screens above, plus one when pushed. For example, registration over two
        // screens gives 2 + 2 = 4.
        EXPECT_EQ(stack->viewControllers().size(), row.above.size() + (row.pushes ? 2u : 1u));
        // The top is the registration screen only for the registration route; every other case
        // expects login.
        EXPECT_EQ(topScreen()->className(), row.go == Go2PageUtility::go2RegisterViewController
                                                ? "BRVRegisterViewController"
                                                : "BRVLoginViewController");
    }
}

} // namespace
