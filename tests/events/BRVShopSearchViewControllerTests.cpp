/*
 * Tests the store locator screen in its two modes, chosen by the promotion id. An empty id means
 * the locator: it requests nearby stores, reverse-geocodes the position to name a city, and lets a
 * city be picked. An id lists that promotion's stores. openLocator answers both list paths with
 * the same package and the geocoder with a city, then routes from the home screen and reads the
 * new centre stack. The tests cover alerts when network or location is off, request parameters and
 * city naming. They also cover how the reply status and mode pick panels, messages and the map
 * button, and the order of late replies.
 */
#include "events/BRVCityListViewController.h"
#include "events/BRVShopSearchListCell.h"
#include "events/BRVShopSearchViewController.h"
#include "events/BRVStoreDetailViewController.h"
#include "tests/events/StoresFixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

using events_testing::storeJSON;
using events_testing::storePackageJSON;
using testing_support::reply;
using Texts = std::vector<std::string>;

constexpr const char* nearbyPath = "/MobileStoreApi/GetStores?";
constexpr const char* promotionPath = "/MobileStoreApi/GetStoresByPromotion";
constexpr const char* cityPath = "/MobileStoreApi/GetStoresByCity";
constexpr const char* geocoderPath = "geo.test/reverse";
// This message appears whenever the status gives no specific message, as with "Success" but no
// stores, or an unknown status such as "Busy".
constexpr const char* layoutNoResult = "对不起，暂无专柜信息.";

class ShopSearchTest : public events_testing::StoresScreenTest {
protected:
    // The geocoder's answer for a place in the city.
    static testing_support::FakeReply placeIn(const std::string& city) {
        // Passing an empty city yields a reply that has an address but no usable city.
        return reply(200,
                     R"({"display_name":"解放碑","address":{"city":")" + city + R"(","country_code":"cn"}})");
    }

    // Opens the locator (a promotion's stores for an id) with the store lists and the geocoder answering.
    std::shared_ptr<BRVShopSearchViewController>
    openLocator(const std::string& promotionId, const std::string& package,
                const testing_support::FakeReply& geocoded = placeIn("重庆市")) {
        // Both list paths get the same package, so either mode's request is answered. Tests then
        // tell the modes apart by which path was called.
        for (auto* path : {nearbyPath, promotionPath})
            transport->respond(path, reply(200, package));
        transport->respond(geocoderPath, geocoded);
        Go2PageUtility::go2ShopSearchListViewController(home, promotionId);
        driver->advance(1);
        navigation = std::dynamic_pointer_cast<BRVNavigationController>(drawer->centerViewController());
        return topScreen<BRVShopSearchViewController>();
    }

    std::shared_ptr<ui::TableView> tableOf(const BRVShopSearchViewController& screen) const {
        return outlet<ui::TableView>(screen, "m_tableView");
    }
    std::shared_ptr<BRVShopSearchListCell> cellAt(const BRVShopSearchViewController& screen, int row) const {
        return std::dynamic_pointer_cast<BRVShopSearchListCell>(tableOf(screen)->cellForRow({0, row}));
    }
    // A missing outlet counts as not shown, just as a hidden one does.
    bool shows(const BRVShopSearchViewController& screen, std::string_view name) const {
        auto view = outlet(screen, name);
        return view && !view->isHidden();
    }
    // This is null when the screen set no right bar item, which is how the tests detect an absent
    // map button.
    std::shared_ptr<ui::View> mapButtonOf(BRVShopSearchViewController& screen) const {
        return barButton(screen.navigationItem()->rightBarButtonItem());
    }
};

// The first case has the network off with the fixture's valid position. The second has the network
// on with an empty position. Neither may send any request, not even to the geocoder. There is no
// pop, because each openLocator routes a new centre screen.
TEST_F(ShopSearchTest, WithoutNetworkOrLocationServicesItAlertsAndNeverLocates) {
    struct Case {
        bool network;
        const char* position;
        const char* alert;
    };
    for (auto c : {Case{false, here, "温馨提示/您的网络不给力，请重试"},
                   Case{true, "", "温馨提示/请先修改设置，允许‘澜茜雅妆艺学院’获取您的位置信息"}}) {
        SCOPED_TRACE(c.alert);
        net::Reachability::setNetworkCheck([network = c.network] { return network; });
        core::Settings::set(services::PositionService::settingKey, c.position);
        openLocator("", storePackageJSON("Success", {storeJSON(1, "0.5")}));
        EXPECT_EQ(takeAlerts(), Texts{c.alert});
        EXPECT_TRUE(transport->requests().empty());
    }
}

// The fixture position goes out with six decimals as latitude, longitude and token, and the
// promotion mode adds promotionID. The locator geocodes once, and the promotion mode adds no
// geocoding. The title and back strip text differ by mode, but both modes record the impression
// event.
TEST_F(ShopSearchTest, TheFirstFixAsksForTheStoresOfTheModeAndOnlyTheLocatorGeocodes) {
    struct Case {
        std::string promotionId;
        const char* path;
        events_testing::Fields extra;
        // Since the first case.
        size_t geocodings;
        const char* title;
        const char* strip;
    };
    for (const auto& c : {Case{"", nearbyPath, {}, 1, "专柜查询", "目前所在:"},
                          Case{"12", promotionPath, {{"promotionID", "12"}}, 1, "周边专柜", ""}}) {
        SCOPED_TRACE(c.path);
        auto screen = openLocator(c.promotionId, storePackageJSON("Success", {storeJSON(1, "0.5")}));
        ASSERT_TRUE(screen);
        auto sent = requestsTo(c.path);
        ASSERT_EQ(sent.size(), 1u);
        events_testing::Fields expected{
            {"latitude", "29.557000"}, {"longitude", "106.577000"}, {"token", "t0k"}};
        expected.insert(c.extra.begin(), c.extra.end());
        EXPECT_EQ(sent[0], expected);
        // Geocoder requests accumulate across the loop, so the count staying at 1 proves the
        // promotion case did not geocode.
        EXPECT_EQ(requestsTo(geocoderPath).size(), c.geocodings);
        EXPECT_EQ(*BRVDataInterface::commonParam("latitude").text(), "29.557000");
        auto strip =
            std::dynamic_pointer_cast<ui::Button>(driver->viewWithTag(BRVBaseViewController::backButtonTag));
        EXPECT_EQ(strip->currentTitle(), c.strip);
        EXPECT_NE(driver->viewWithText(c.title), nullptr);
        EXPECT_EQ(analyticsEvents().back(), "Store locator/Impression");
    }
}

// The geocoded city is shown only for a valid position with a 200 reply naming a non-empty city.
// An empty city, an error body, a 503, a "denied" setting, an unparsable "somewhere" and an empty
// position all show the fallback text. takeAlerts clears the alerts that the location-off cases
// raise.
TEST_F(ShopSearchTest, TheCityLabelShowsTheGeocodedCityOrTellsThatNoneCanBeFound) {
    constexpr const char* unknown = "未能确定所在城市";
    struct Case {
        const char* position;
        testing_support::FakeReply geocoded;
        const char* shown;
    };
    for (const auto& c : {
             Case{here, placeIn("重庆市"), "重庆市"},
             Case{here, placeIn(""), unknown},
             Case{here, reply(200, R"({"error":"Unable to geocode"})"), unknown},
             Case{here, reply(503, ""), unknown},
             Case{"denied", placeIn("重庆市"), unknown},
             Case{"somewhere", placeIn("重庆市"), unknown},
             Case{"", placeIn("重庆市"), unknown},
         }) {
        SCOPED_TRACE(std::string(c.position) + " " + c.shown);
        core::Settings::set(services::PositionService::settingKey, c.position);
        auto screen = openLocator("", storePackageJSON("Success", {storeJSON(1, "0.5")}), c.geocoded);
        EXPECT_EQ(shownText(*screen, "m_label_cityName"), c.shown);
        EXPECT_NE(c.shown, textOf(outlet(*screen, "m_view_shopSearch")->subviews().back()))
            << "the label does not repeat the button beside it";
        takeAlerts();
    }

    // A city picked while location services are off stays named when the locator shows again.
    transport->respond("/GetCities", reply(200, R"([{"Id":9,"Name":"成都"}])"));
    transport->respond(cityPath, reply(200, storePackageJSON("Success", {storeJSON(1, "")})));
    auto screen = topScreen<BRVShopSearchViewController>();
    ASSERT_TRUE(driver->tap(outlet(*screen, "m_view_shopSearch")->subviews().back()));
    driver->advance(1);
    ASSERT_TRUE(driver->tapText("成都"));
    driver->advance(1);
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/请先修改设置，允许‘澜茜雅妆艺学院’获取您的位置信息"});
    EXPECT_EQ(shownText(*screen, "m_label_cityName"), "成都");
}

// Only the locator mode shows the search panel, and only a promotion with "Success" shows the
// local panel and its count. Rows are listed whenever stores arrive, even under "NoStoreNearBy".
// The map button appears only for "Success" with at least one store. Every other case shows a
// message: the specific text for a known status, or the fallback.
TEST_F(ShopSearchTest, TheReplysStatusAndModeChooseThePanelsTheCountTheMapButtonAndTheMessage) {
    struct Case {
        std::string promotionId;
        std::string status;
        int stores;
        bool shopSearch;
        bool localShop;
        std::string message;
        bool mapButton;
    };
    const std::string unknownCity = "对不起，您所在的位置\n暂不在服务范围.";
    const std::string noStoresInCity = "对不起，您所在的城市\n暂无享有该优惠活动的专柜.";
    const std::string noStoreNearBy = "对不起，您所在的位置\n50公里内暂无享有该优惠活动的专柜.";
    for (const auto& c : {
             Case{"", "Success", 3, true, false, "", true},
             Case{"7", "Success", 3, false, true, "", true},
             Case{"", "UnknownCity", 0, true, false, unknownCity, false},
             Case{"7", "UnknownCity", 0, false, false, unknownCity, false},
             Case{"", "NoStoresInCity", 0, true, false, noStoresInCity, false},
             Case{"7", "NoStoreNearBy", 0, false, false, noStoreNearBy, false},
             Case{"7", "NoStoreNearBy", 2, false, false, noStoreNearBy, false},
             Case{"", "Success", 0, true, false, layoutNoResult, false},
             Case{"7", "Busy", 0, false, false, layoutNoResult, false},
         }) {
        SCOPED_TRACE(c.promotionId + " " + c.status + " " + std::to_string(c.stores));
        std::vector<std::string> stores;
        for (int id = 1; id <= c.stores; ++id)
            stores.push_back(storeJSON(id, "0.5"));
        auto screen = openLocator(c.promotionId, storePackageJSON(c.status, stores));
        EXPECT_EQ(tableOf(*screen)->numberOfRows(0), c.stores);
        EXPECT_EQ(shows(*screen, "m_view_shopSearch"), c.shopSearch);
        EXPECT_EQ(shows(*screen, "m_view_localShop"), c.localShop);
        EXPECT_EQ(shows(*screen, "m_label_noResult"), !c.message.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(shownText(*screen, "m_label_noResult"), c.message);
        }
        if (c.localShop) {
            // The count label is the number of stores, 3 here, followed by fixed text.
            EXPECT_EQ(shownText(*screen, "m_label_localShopCount"), "3家最近的专柜");
        }
        EXPECT_EQ(mapButtonOf(*screen) != nullptr, c.mapButton);
    }
}

// Both entry points pass the whole list of two stores. A row selects its own index (1 here), while
// the map button selects index 0.
TEST_F(ShopSearchTest, ARowOrTheMapButtonOpensTheMapWithTheWholeList) {
    auto screen = openLocator("", storePackageJSON("Success", {storeJSON(1, "0.5"), storeJSON(2, "0.6")}));
    ASSERT_TRUE(driver->tap(cellAt(*screen, 1)));
    driver->advance(1);
    auto map = topScreen<BRVStoreDetailViewController>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->m_arr_store.size(), 2u);
    EXPECT_EQ(map->m_int_selectedIndex, 1);
    pop();
    ASSERT_TRUE(driver->tap(mapButtonOf(*screen)));
    driver->advance(1);
    ASSERT_TRUE(topScreen<BRVStoreDetailViewController>());
    EXPECT_EQ(topScreen<BRVStoreDetailViewController>()->m_int_selectedIndex, 0);
}

// Picking a city sends cityID 9 with the coordinates of the first fix. The position simulated
// meanwhile is ignored and no second nearby request is made. The table scrolls back to the top,
// and the "NoStoresInCity" message replaces the rows.
TEST_F(ShopSearchTest, PickingACityListsItsStoresWithoutSeekingANewPosition) {
    auto screen = openLocator("", storePackageJSON("Success", {storeJSON(1, "0.5"), storeJSON(2, "0.6")}));
    transport->respond("/GetCities", reply(200, R"([{"Id":4,"Name":"重庆"},{"Id":9,"Name":"成都"}])"));
    transport->respond(cityPath, reply(200, storePackageJSON("NoStoresInCity", {})));
    ASSERT_TRUE(driver->tapText("选择城市"));
    driver->advance(1);
    auto cities = topScreen<BRVCityListViewController>();
    ASSERT_TRUE(cities);
    services::PositionService::setSimulatedPosition("31.2,121.4");
    ASSERT_TRUE(driver->tapText("成都"));
    driver->advance(1);
    ASSERT_EQ(topScreen<BRVShopSearchViewController>(), screen);
    auto sent = requestsTo(cityPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(
        sent[0],
        (events_testing::Fields{
            {"cityID", "9"}, {"latitude", "29.557000"}, {"longitude", "106.577000"}, {"token", "t0k"}}));
    EXPECT_EQ(shownText(*screen, "m_label_cityName"), "成都");
    EXPECT_EQ(tableOf(*screen)->contentOffset().y, 0);
    EXPECT_EQ(shownText(*screen, "m_label_noResult"), "对不起，您所在的城市\n暂无享有该优惠活动的专柜.");
    EXPECT_EQ(tableOf(*screen)->numberOfRows(0), 0);
    EXPECT_EQ(requestsTo(nearbyPath).size(), 1u);
    // The button is still present from the first "Success" reply, but with no stores the tap
    // pushes nothing.
    ASSERT_TRUE(driver->tap(mapButtonOf(*screen)));
    driver->advance(1);
    EXPECT_EQ(topScreen<BRVShopSearchViewController>(), screen)
        << "the map button does nothing on an empty list";
}

// The geocoder is held until a city has been picked and its stores listed. The late geocoder
// answer must not replace the picked city's name, and the rows stay those of store 2.
TEST_F(ShopSearchTest, AGeocodingAnsweringAfterACityIsPickedLeavesThePickedCity) {
    transport->hold(geocoderPath);
    auto screen = openLocator("", storePackageJSON("Success", {storeJSON(1, "0.5")}));
    transport->respond("/GetCities", reply(200, R"([{"Id":9,"Name":"成都"}])"));
    transport->respond(cityPath, reply(200, storePackageJSON("Success", {storeJSON(2, "3.5")})));
    ASSERT_TRUE(driver->tap(outlet(*screen, "m_view_shopSearch")->subviews().back()));
    driver->advance(1);
    ASSERT_TRUE(driver->tapText("成都"));
    driver->advance(1);
    ASSERT_EQ(transport->heldRequests().size(), 1u);
    transport->answerHeld(0, placeIn("重庆市"));
    driver->advance(1);
    EXPECT_EQ(shownText(*screen, "m_label_cityName"), "成都");
    EXPECT_EQ(textOf(UiDriver::outlet<ui::Label>(*cellAt(*screen, 0), "m_label_title")), "专柜2");
}

// The nearby reply is answered only after another screen covers the locator, and the table must
// stay empty.
TEST_F(ShopSearchTest, AReplyArrivingAfterTheLocatorLeftIsDropped) {
    transport->hold(nearbyPath);
    auto screen = openLocator("", storePackageJSON("Success", {storeJSON(1, "0.5")}));
    push(std::make_shared<testing_support::PlainScreen>());
    ASSERT_EQ(transport->heldRequests().size(), 1u);
    transport->answerHeld(0, reply(200, storePackageJSON("Success", {storeJSON(1, "0.5")})));
    driver->advance(1);
    EXPECT_EQ(tableOf(*screen)->numberOfRows(0), 0);
}

// A store with an empty distance hides both distance labels and uses the other background. Its
// address label widens from 189 by 15 on one line to 300 by 32 on two lines.
TEST_F(ShopSearchTest, AStoreWithoutDistanceUsesTheRowWithoutPlace) {
    auto screen = openLocator("", storePackageJSON("Success", {storeJSON(1, "0.5"), storeJSON(2, "")}));
    struct Case {
        int row;
        bool distanceShown;
        const char* background;
        ui::Size address;
        int lines;
    };
    for (auto c : {Case{0, true, "shopSearch_cell_bg", {189, 15}, 1},
                   Case{1, false, "shopSearch_notLocation_cell_bg", {300, 32}, 2}}) {
        SCOPED_TRACE(c.row);
        auto cell = cellAt(*screen, c.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(textOf(UiDriver::outlet<ui::Label>(*cell, "m_label_title")),
                  "专柜" + std::to_string(c.row + 1));
        EXPECT_EQ(!UiDriver::outlet<ui::Label>(*cell, "m_label_space")->isHidden(), c.distanceShown);
        EXPECT_EQ(!UiDriver::outlet<ui::Label>(*cell, "m_label_km")->isHidden(), c.distanceShown);
        if (c.distanceShown) {
            EXPECT_EQ(textOf(UiDriver::outlet<ui::Label>(*cell, "m_label_space")), "0.5");
        }
        auto background = std::dynamic_pointer_cast<ui::ImageView>(
            cell->backgroundView()->viewWithTag(BRVShopSearchListCell::backgroundTag));
        EXPECT_EQ(background->image().name, c.background);
        EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_address")->frame().size, c.address);
        EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_address")->numberOfLines(), c.lines);
    }
}

// The locator's back strip opens the left drawer. A screen with a promotion id, pushed above it,
// pops back to the locator instead.
TEST_F(ShopSearchTest, TheBackStripOpensTheMenuForTheLocatorAndPopsForAPromotion) {
    auto locator = openLocator("", storePackageJSON("Success", {storeJSON(1, "0.5")}));
    ASSERT_TRUE(driver->tap(driver->viewWithTag(BRVBaseViewController::backButtonTag)));
    driver->advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
    links->toggleDrawer(false, {});
    driver->advance(1);

    auto promotion = std::dynamic_pointer_cast<BRVShopSearchViewController>(
        RouteSteps::make("BRVShopSearchViewController", ScreenLayout::Plain));
    promotion->m_str_promotionId = "7";
    push(promotion);
    ASSERT_TRUE(driver->tap(promotion->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
    driver->advance(1);
    EXPECT_EQ(topScreen(), locator);
}

} // namespace
