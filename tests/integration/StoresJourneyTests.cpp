/*
 * Walks through the store locator at several screen sizes, with a fixed position and with map
 * tiles and reverse geocoding served by the test web host. SetUp points the map and geocoder
 * settings at that host and replaces the system position source with a fixed point, and TearDown
 * undoes the map environment and position service after the base teardown. The test opens the
 * locator from the menu, waits for the nearby stores and the geocoded city, opens one store on the
 * map, comes back, then picks another city from the list and waits for its stores.
 */
#include "events/BRVCityListViewController.h"
#include "events/BRVShopSearchViewController.h"
#include "events/BRVStoreDetailViewController.h"
#include "platform/services/location/PositionService.h"
#include "platform/services/location/ReverseGeocoder.h"
#include "platform/services/map/MapServices.h"
#include "platform/ui/MapView.h"
#include "platform/ui/TableView.h"
#include "tests/integration/AppJourney.h"

namespace {

// The app at a scripted position in Chongqing, with the stand-in's map tiles and geocoding, finding stores.
class StoresJourneyTest : public testing_support::AppJourneyTest {
protected:
    void SetUp() override {
        AppJourneyTest::SetUp();
        std::string base = "http://" + core::Settings::text("webHost");
        // Tiles are fetched by zoom, x and y from the web host, so the map draws without outside
        // services.
        core::Settings::set(services::MapServices::tileSettingKey, base + "/tiles/{z}/{x}/{y}.png");
        core::Settings::set(services::ReverseGeocoder::settingKey, base + "/geocoding");
        services::MapServices::install();
        // With no system source the service reads its position from the setting below, latitude
        // then longitude.
        services::PositionService::shared().setSystemSource(nullptr);
        core::Settings::set(services::PositionService::settingKey, "29.563,106.5516");
    }
    void TearDown() override {
        AppJourneyTest::TearDown();
        ui::MapView::setEnvironment(nullptr);
        services::PositionService::shared().reset();
    }
};

TEST_P(StoresJourneyTest, FromTheMenuToTheStoresOnTheMapAndThoseOfACity) {
    launchToHome();

    // The menu's store locator: the stores around Chongqing under the city found there.
    openFromMenu(BRVMenuViewController::StoreLocator);
    auto locator = arriveAt<BRVShopSearchViewController>();
    ASSERT_NE(locator, nullptr);
    auto table = outlet<ui::TableView>(*locator, "m_tableView");
    auto city = outlet<ui::Label>(*locator, "m_label_cityName");
    // Polled because the stores arrive asynchronously; three are expected near the scripted
    // position.
    ASSERT_TRUE(waitUntil("the stores nearby", [&] { return table->numberOfRows(0) == 3; }));
    ASSERT_TRUE(waitUntil("the city", [&] { return city->text() == "重庆"; }));
    checkScreen("store locator");

    // A row opens the map with every store pinned and the tapped one in the panel.
    ASSERT_TRUE(driver->tap(table->cellForRow({0, 1})));
    auto map = arriveAt<BRVStoreDetailViewController>();
    ASSERT_NE(map, nullptr);
    auto mapView = outlet<ui::MapView>(*map, "m_mapView");
    // At least as many pins as stores listed.
    ASSERT_TRUE(waitUntil("the pins", [&] { return mapView->annotations().size() >= 3; }));
    auto title = outlet<ui::Label>(*map, "m_label_title");
    EXPECT_EQ(title->text(), "澜茜雅解放碑时代广场店");
    checkScreen("store map");
    ASSERT_TRUE(driver->tap(driver->outlet(*map, "m_view_normal")));
    driver->advance(0.5);
    checkScreen("store details");
    // Tapping 我 centres the map on the scripted position, checked by its longitude after a second
    // of animation.
    ASSERT_TRUE(driver->tapText("我"));
    driver->advance(1);
    EXPECT_NEAR(mapView->centerCoordinate().longitude, 106.5516, 1e-4);
    tapBackStrip(*map);
    // Back returns to the same locator object, not a new one.
    ASSERT_EQ(arriveAt<BRVShopSearchViewController>(), locator);

    // The city button: a city picked on the city list brings its stores.
    ASSERT_TRUE(driver->tapText("选择城市"));
    auto cities = arriveAt<BRVCityListViewController>();
    ASSERT_NE(cities, nullptr);
    auto cityTable = outlet<ui::TableView>(*cities, "m_tableView");
    ASSERT_TRUE(waitUntil("the cities", [&] { return cityTable->numberOfSections() > 1; }));
    ASSERT_TRUE(driver->tap(driver->outlet(*cities, "m_textField_keyword")));
    // Typing 沙 and pressing return filters the list to a single city.
    driver->type("沙");
    driver->pressReturn();
    ASSERT_EQ(cityTable->numberOfRows(0), 1);
    ASSERT_TRUE(driver->tap(cityTable->cellForRow({0, 0})));
    ASSERT_EQ(arriveAt<BRVShopSearchViewController>(), locator);
    // The locator reloads for the picked city, expecting its two stores.
    ASSERT_TRUE(waitUntil("the city's stores", [&] { return table->numberOfRows(0) == 2; }));
    EXPECT_EQ(city->text(), "长沙");
    checkScreen("stores of a city");
}

// Runs the journey once per screen size, each named by journeyScreenName.
INSTANTIATE_TEST_SUITE_P(Screens, StoresJourneyTest, testing_support::journeyScreenSizes(),
                         testing_support::journeyScreenName);

} // namespace
