/*
 * Drives the store map screen through the stores fixture. Each test opens the screen on a list of
 * stores with one chosen. It then checks the map's pins, centre and span, the labels of the
 * collapsed and expanded store panels, and the title on the back strip. Pins are found by scanning
 * the map's annotations for store annotations and keying them by tag, so a test taps a store by
 * tag and reads the selection back from the labels. Time moves only through driver->advance, so
 * slides, location fixes and screen pushes settle only when a test advances.
 */
#include "events/BRVPromotionListViewController.h"
#include "events/BRVStoreAnnotation.h"
#include "events/BRVStoreDetailViewController.h"
#include "server/data/BRVStorePackageData.h"
#include "tests/events/StoresFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using events_testing::storeData;
using events_testing::storeLongitude;
using Texts = std::vector<std::string>;

// Tolerance for comparing coordinates: a centre within 0.0001 degrees of a store's longitude
// passes.
constexpr double pinTolerance = 1e-4;

class StoreDetailTest : public events_testing::StoresScreenTest {
protected:
    // Opens the map through the app's route from the home screen and lets one second pass so the
    // push settles. selectedIndex counts from 0, so 2 chooses the third store.
    std::shared_ptr<BRVStoreDetailViewController> openMap(std::vector<std::shared_ptr<BRVStoreData>> stores,
                                                          int selectedIndex) {
        Go2PageUtility::go2StoreDetailViewController(home, stores, selectedIndex);
        driver->advance(1);
        return topScreen<BRVStoreDetailViewController>();
    }

    // Builds five stores with ids 1 to 5. Store 4 gets an empty distance and the others get
    // "0.<id>", so store 3 shows 0.3. The third argument is false only for store 2, which the
    // promotion test opens to find its button hidden.
    static std::vector<std::shared_ptr<BRVStoreData>> fiveStores() {
        std::vector<std::shared_ptr<BRVStoreData>> stores;
        for (int id = 1; id <= 5; ++id)
            stores.push_back(storeData(id, id == 4 ? "" : "0." + std::to_string(id), id != 2));
        return stores;
    }

    std::shared_ptr<ui::MapView> mapOf(const BRVStoreDetailViewController& screen) const {
        return outlet<ui::MapView>(screen, "m_mapView");
    }

    // The store pins by tag.
    std::map<int, std::shared_ptr<BRVStoreAnnotation>>
    pinsOf(const BRVStoreDetailViewController& screen) const {
        // Keyed by tag, so a duplicate tag would keep only the last pin. The device's own location
        // dot is not a store annotation and is left out.
        std::map<int, std::shared_ptr<BRVStoreAnnotation>> pins;
        for (auto& annotation : mapOf(screen)->annotations()) {
            if (auto pin = std::dynamic_pointer_cast<BRVStoreAnnotation>(annotation))
                pins[pin->mtag()] = pin;
        }
        return pins;
    }

    // The back button's text, which follows the shown store's name.
    std::string stripTitle() const {
        return textOf(driver->viewWithTag(BRVBaseViewController::backButtonTag));
    }
};

// Index 2 opens store 3. The five pins carry tags 1000 to 1004 in list order, each at its store's
// longitude. The map centres on store 3 with a latitude span of at least 0.0179 and under 0.04.
TEST_F(StoreDetailTest, TheChosenStoreIsCentredAmongPinsTaggedByTheirPlace) {
    auto screen = openMap(fiveStores(), 2);
    ASSERT_TRUE(screen);
    auto map = mapOf(*screen);
    auto pins = pinsOf(*screen);
    ASSERT_EQ(pins.size(), 5u);
    for (int index = 0; index < 5; ++index) {
        ASSERT_TRUE(pins.contains(1000 + index));
        EXPECT_NEAR(pins[1000 + index]->coordinate().longitude, storeLongitude(index + 1), pinTolerance);
        auto view = map->viewForAnnotation(pins[1000 + index]);
        ASSERT_TRUE(view) << "every pin is in view";
        EXPECT_EQ(view->image().name, "map_annotation");
    }
    EXPECT_NEAR(map->centerCoordinate().longitude, storeLongitude(3), pinTolerance);
    EXPECT_NEAR(map->centerCoordinate().latitude, 29.557, pinTolerance);
    EXPECT_GE(map->region().span.latitudeDelta, 0.0179);
    EXPECT_LT(map->region().span.latitudeDelta, 0.04);
    EXPECT_EQ(shownText(*screen, "m_label_title"), "专柜3");
    EXPECT_EQ(shownText(*screen, "m_label_address"), "地址:解放碑3号");
    // Store 3's distance "0.3" from fiveStores, shown as given.
    EXPECT_EQ(shownText(*screen, "m_label_normal_distance"), "0.3");
    EXPECT_EQ(stripTitle(), "专柜3");
    EXPECT_TRUE(map->showsUserLocation());
}

TEST_F(StoreDetailTest, APinShowsItsStoreAndTheUsersOwnDotIsIgnored) {
    auto screen = openMap(fiveStores(), 2);
    auto map = mapOf(*screen);
    // Tag 1004 is the fifth store, so tapping it switches both the panel title and the strip title
    // to store 5.
    ASSERT_TRUE(driver->tap(map->viewForAnnotation(pinsOf(*screen)[1004])));
    driver->advance(0.5);
    EXPECT_EQ(shownText(*screen, "m_label_title"), "专柜5");
    EXPECT_EQ(stripTitle(), "专柜5");

    // Tapping the device's own location view must leave the selection on store 5, since it is not
    // a store pin.
    auto user = map->viewForAnnotation(map->userLocation());
    ASSERT_TRUE(user);
    EXPECT_TRUE(ui::isUserLocation(*user->annotation()));
    ASSERT_TRUE(driver->tap(user));
    driver->advance(0.5);
    EXPECT_EQ(shownText(*screen, "m_label_title"), "专柜5");
}

// Store 4 (tag 1003) has no distance, so the four distance and unit labels hide. The name and
// address labels then start at x 5 instead of 12, while their right edge stays at 248 (12 + 236).
TEST_F(StoreDetailTest, AStoreWithoutDistanceWidensItsNameAndAddressUntilOneWithDistanceIsShown) {
    auto screen = openMap(fiveStores(), 3);
    auto title = outlet<ui::Label>(*screen, "m_label_title");
    auto address = outlet<ui::Label>(*screen, "m_label_normal_address");
    ui::Rect titleFrame{12, 8, 236, 22};
    ui::Rect addressFrame{12, 32, 236, 20};
    struct Case {
        int tag;
        bool distanceShown;
        double x;
    };
    // Going 1003, 1000, 1003 checks that the labels narrow back to x 12 once a store with a
    // distance is shown, and widen again after.
    for (auto c : {Case{1003, false, 5}, Case{1000, true, 12}, Case{1003, false, 5}}) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(driver->tap(mapOf(*screen)->viewForAnnotation(pinsOf(*screen)[c.tag])));
        for (auto* name : {"m_label_distance", "m_label_km", "m_label_normal_distance", "m_label_normal_km"})
            EXPECT_EQ(!outlet(*screen, name)->isHidden(), c.distanceShown) << name;
        EXPECT_EQ(title->frame().x(), c.x);
        EXPECT_EQ(title->frame().maxX(), titleFrame.maxX());
        EXPECT_EQ(address->frame().x(), c.x);
        EXPECT_EQ(address->frame().maxX(), addressFrame.maxX());
        // Another pin, so that the next tap selects anew.
        ASSERT_TRUE(driver->tap(mapOf(*screen)->viewForAnnotation(pinsOf(*screen)[1004])));
    }
}

// Index 1 opens store 2, the store built without a promotion, so the button hides and the
// background takes its no-promotion image. Choosing store 1 brings both back.
TEST_F(StoreDetailTest, ThePromotionButtonShowsForStoresWithPromotionsAndIsCounted) {
    auto screen = openMap(fiveStores(), 1);
    auto background = outlet<ui::ImageView>(*screen, "m_imgV_store_bg");
    EXPECT_TRUE(outlet(*screen, "m_btn_benifit")->isHidden());
    EXPECT_EQ(background->image().name, "map_store_bg_noPromotion");
    ASSERT_TRUE(driver->tap(mapOf(*screen)->viewForAnnotation(pinsOf(*screen)[1000])));
    EXPECT_FALSE(outlet(*screen, "m_btn_benifit")->isHidden());
    EXPECT_EQ(background->image().name, "map_store_bg");

    ASSERT_TRUE(driver->tapText("专柜1"));
    driver->advance(1);
    // Clearing the recorder drops earlier analytics, so front() is the button's own event.
    services::ServiceRecorder::shared().clear();
    ASSERT_TRUE(driver->tap(outlet(*screen, "m_btn_benifit")));
    EXPECT_EQ(analyticsEvents().front(), "discount/Click");
    driver->advance(1);
    auto promotions = topScreen<BRVPromotionListViewController>();
    ASSERT_TRUE(promotions) << "the store's promotions open over the map";
    // The promotions screen opens for store id "1", the store selected before the tap.
    EXPECT_EQ(promotions->m_str_storeID, "1");
}

TEST_F(StoreDetailTest, ThePanelsSlideForAThirdOfASecondAndEachTapKeepsItsState) {
    // Runs once per system version. On 7.1 the map is 60 points shorter than the view and on 6.1
    // it is 40 shorter, so a 480-point view gives 420 or 440.
    for (auto [version, extra] : {std::pair{"7.1", 30.0}, std::pair{"6.1", 50.0}}) {
        SCOPED_TRACE(version);
        core::Device::setSystemVersion(version);
        auto screen = openMap(fiveStores(), 2);
        auto map = mapOf(*screen);
        auto normal = outlet(*screen, "m_view_normal");
        auto detail = outlet(*screen, "m_view_detail");
        double height = screen->view()->bounds().height();
        double mapHeight = map->frame().height();
        EXPECT_EQ(mapHeight, height - 90 + extra);
        EXPECT_GE(map->frame().maxY(), normal->frame().y()) << "the map reaches the panel";
        EXPECT_EQ(normal->frame().maxY(), height);
        // The expanded panel starts at the bottom edge, out of sight.
        EXPECT_EQ(detail->frame().y(), height);

        // Tapping the collapsed panel slides the expanded one up by 150 and the collapsed one down
        // out of view, and the map shrinks by 30. The slide is still running at 0.25 s and is done
        // by 0.35 s.
        ASSERT_TRUE(driver->tap(normal));
        driver->advance(0.25);
        EXPECT_TRUE(detail->hasAnimations()) << "still sliding";
        driver->advance(0.1);
        EXPECT_FALSE(detail->hasAnimations());
        EXPECT_EQ(detail->frame().y(), height - 150);
        EXPECT_EQ(normal->frame().y(), height);
        EXPECT_EQ(map->frame().height(), mapHeight - 30);

        // After this tap and half a second, store 5 is chosen and the collapsed panel is tapped
        // again. Expanding keeps the map on store 3, and only collapsing recentres on the shown
        // store.
        ASSERT_TRUE(driver->tapText("专柜详情"));
        driver->advance(0.5);
        ASSERT_TRUE(driver->tap(map->viewForAnnotation(pinsOf(*screen)[1004])));
        ASSERT_TRUE(driver->tap(normal));
        driver->advance(0.5);
        EXPECT_NEAR(map->centerCoordinate().longitude, storeLongitude(3), pinTolerance)
            << "expanding leaves the centre";
        ASSERT_TRUE(driver->tap(detail));
        driver->advance(1);
        // Collapsing restores the map's first height and both panel positions.
        EXPECT_EQ(map->frame().height(), mapHeight);
        EXPECT_EQ(detail->frame().y(), height);
        EXPECT_EQ(normal->frame().maxY(), height);
        EXPECT_NEAR(map->centerCoordinate().longitude, storeLongitude(5), pinTolerance)
            << "collapsing centres the shown store";
        // Popping lets the next version open a fresh screen.
        pop();
    }
}

// With the position setting denied, opening raises the permission alert and the my-location button
// leaves the centre where it was. With the fixture's fix, the same button centres on the device's
// longitude.
TEST_F(StoreDetailTest, MyLocationCentresOnTheDeviceOnceItsPositionIsKnown) {
    core::Settings::set(services::PositionService::settingKey, services::PositionService::deniedValue);
    auto screen = openMap(fiveStores(), 2);
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/请先修改设置，允许‘澜茜雅妆艺学院’获取您的位置信息"});
    auto before = mapOf(*screen)->centerCoordinate();
    ASSERT_TRUE(driver->tapText("我"));
    driver->advance(1);
    EXPECT_EQ(mapOf(*screen)->centerCoordinate(), before);
    pop();

    core::Settings::set(services::PositionService::settingKey, here);
    screen = openMap(fiveStores(), 2);
    ASSERT_TRUE(driver->tapText("我"));
    driver->advance(1);
    EXPECT_NEAR(mapOf(*screen)->centerCoordinate().longitude, 106.577, pinTolerance);
}

// Location refused, off or out of reach: the chosen store, among the list's pins, around it.
TEST_F(StoreDetailTest, WithoutAFixTheChosenStoreIsShownAmongThePins) {
    // position is the setting's value, network is what the reachability check returns, selected is
    // the chosen index, and promotion is passed to every store.
    struct Case {
        const char* position;
        bool network;
        int selected;
        bool promotion;
    };
    // Covers three ways of having no fix: access denied, an empty setting, and a position with no
    // network. Each raises exactly one alert.
    for (auto c : {Case{services::PositionService::deniedValue, true, 2, true}, Case{"", true, 0, true},
                   Case{here, false, 1, false}}) {
        SCOPED_TRACE(c.position);
        core::Settings::set(services::PositionService::settingKey, c.position);
        net::Reachability::setNetworkCheck([network = c.network] { return network; });
        // Every store has an empty distance, so all four distance and unit labels stay hidden.
        std::vector<std::shared_ptr<BRVStoreData>> stores;
        for (int id = 1; id <= 3; ++id)
            stores.push_back(storeData(id, "", c.promotion));
        auto screen = openMap(stores, c.selected);
        EXPECT_EQ(takeAlerts().size(), 1u);
        auto map = mapOf(*screen);
        EXPECT_EQ(pinsOf(*screen).size(), 3u);
        // The map centres on the chosen store (selected 0 gives store 1's longitude) and does not
        // show the user's location.
        EXPECT_NEAR(map->centerCoordinate().longitude, storeLongitude(c.selected + 1), pinTolerance);
        EXPECT_NEAR(map->centerCoordinate().latitude, 29.557, pinTolerance);
        EXPECT_GE(map->region().span.latitudeDelta, 0.0179);
        EXPECT_LT(map->region().span.latitudeDelta, 0.04);
        EXPECT_FALSE(map->showsUserLocation());
        std::string name = "专柜" + std::to_string(c.selected + 1);
        EXPECT_EQ(stripTitle(), name);
        EXPECT_EQ(shownText(*screen, "m_label_title"), name);
        EXPECT_EQ(shownText(*screen, "m_label_normal_address"),
                  "解放碑" + std::to_string(c.selected + 1) + "号");
        for (auto* unit : {"m_label_distance", "m_label_km", "m_label_normal_distance", "m_label_normal_km"})
            EXPECT_TRUE(outlet(*screen, unit)->isHidden()) << unit;
        EXPECT_EQ(outlet(*screen, "m_btn_benifit")->isHidden(), !c.promotion);
        pop();
    }
}

TEST_F(StoreDetailTest, ADistanceOfAThousandKilometresAndMoreFitsBesideItsUnit) {
    // Store 1 has a short distance, while stores 2 and 3 have distances over a thousand. The order
    // 1001, 1002, then 1000 ends on the short one, so the closing checks see the panel after a
    // long distance was shown.
    auto screen = openMap({storeData(1, "0.3"), storeData(2, "1436.2"), storeData(3, "12345.6")}, 0);
    auto label = [&](const char* name) { return outlet<ui::Label>(*screen, name); };
    for (int tag : {1001, 1002, 1000}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(driver->tap(mapOf(*screen)->viewForAnnotation(pinsOf(*screen)[tag])));
        for (auto* name : {"m_label_normal_distance", "m_label_distance"}) {
            auto distance = label(name);
            // Each distance label is at least as wide as its text needs.
            EXPECT_LE(distance->sizeThatFits({0, 0}).width, distance->frame().width()) << name;
        }
        auto normalDistance = label("m_label_normal_distance")->frame();
        EXPECT_LE(normalDistance.maxX(), label("m_label_normal_km")->frame().x());
        // The expanded panel's distance line starts in line with the address above it, its unit just after.
        auto distance = label("m_label_distance")->frame();
        EXPECT_EQ(distance.x(), label("m_label_address")->frame().x());
        // The expanded distance label is sized to its text width rounded up, and its unit sits 2
        // points after it: a label ending at 80 puts the unit at 82.
        EXPECT_EQ(distance.width(), std::ceil(label("m_label_distance")->sizeThatFits({0, 0}).width));
        EXPECT_EQ(label("m_label_km")->frame().x(), distance.maxX() + 2);
        // The collapsed panel's title and address end at or before the distance's left edge.
        EXPECT_LE(label("m_label_title")->frame().maxX(), normalDistance.x());
        EXPECT_LE(label("m_label_normal_address")->frame().maxX(), normalDistance.x());
    }
    // A short distance leaves the collapsed panel as it is.
    EXPECT_EQ(label("m_label_normal_distance")->frame(), (ui::Rect{248, 18, 42, 24}));
    EXPECT_EQ(label("m_label_title")->frame(), (ui::Rect{12, 8, 236, 22}));
}

// Selects store 5, then turns location off and back on with a new position while another screen
// covers the map. Neither the pins nor the selection may reset.
TEST_F(StoreDetailTest, ALaterFixKeepsThePinsAndThePlaceShown) {
    auto screen = openMap(fiveStores(), 2);
    ASSERT_TRUE(driver->tap(mapOf(*screen)->viewForAnnotation(pinsOf(*screen)[1004])));
    // Location services off while the map is covered keep its manager; back on, it locates again.
    core::Settings::set(services::PositionService::settingKey, "");
    push(std::make_shared<testing_support::PlainScreen>());
    core::Settings::set(services::PositionService::settingKey, "29.558,106.576");
    pop();
    driver->advance(1);
    // The new fix reaches the shared request parameters, with its longitude written to six
    // decimals.
    EXPECT_EQ(*BRVDataInterface::commonParam("longitude").text(), "106.576000");
    EXPECT_EQ(mapOf(*screen)->annotations().size(), 6u) << "five stores and the device";
    EXPECT_EQ(shownText(*screen, "m_label_title"), "专柜5");
}

TEST_F(StoreDetailTest, AStoreOffTheEarthHasNoPinOrDistanceAndLeavesTheMapWhereItIs) {
    // Store 2's longitude is replaced in its JSON by each value in turn: too large, out of range,
    // a quoted string, and null.
    for (auto const* longitude : {"1e308", "-200", R"("inf")", "null"}) {
        SCOPED_TRACE(longitude);
        auto offTheEarth = events_testing::storeJSON(2, "0.2");
        // Finds the longitude as std::to_string prints it, which must match how storeJSON wrote
        // it, or find returns npos and replace throws.
        offTheEarth.replace(offTheEarth.find(std::to_string(storeLongitude(2))),
                            std::to_string(storeLongitude(2)).size(), longitude);
        auto reply = core::Value::fromJSON(
            events_testing::storePackageJSON("Success", {events_testing::storeJSON(1, "0.1"), offTheEarth,
                                                         events_testing::storeJSON(3, "0.3")}));
        // The stores go through the package parser, so the screen meets the bad longitude as a
        // reply would bring it.
        auto screen = openMap(BRVStorePackageData::fromJSON(*reply)->mstoreArray, 1);
        auto map = mapOf(*screen);
        auto pins = pinsOf(*screen);
        // Store 2 gets no pin, while stores 1 and 3 keep tags 1000 and 1002 from their list
        // positions rather than being renumbered.
        EXPECT_EQ(pins.size(), 2u);
        EXPECT_TRUE(pins.contains(1000) && pins.contains(1002)) << "the others keep the tags of their places";
        // Index 1 still selects the off-map store: its name shows but its distance hides.
        EXPECT_EQ(shownText(*screen, "m_label_title"), "专柜2");
        EXPECT_TRUE(outlet(*screen, "m_label_normal_distance")->isHidden());

        // The map stays on the device, through the panel's slide and back.
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_view_normal")));
        driver->advance(0.5);
        ASSERT_TRUE(driver->tap(outlet(*screen, "m_view_detail")));
        driver->advance(1);
        // The centre stays on the coordinates expected from the device position, and the map still
        // draws tiles.
        EXPECT_NEAR(map->centerCoordinate().longitude, 106.577, pinTolerance);
        EXPECT_NEAR(map->centerCoordinate().latitude, 29.557, pinTolerance);
        EXPECT_FALSE(map->visibleTiles().empty());
        // Tapping store 3 brings its distance 0.3 back.
        ASSERT_TRUE(driver->tap(map->viewForAnnotation(pins[1002])));
        EXPECT_EQ(shownText(*screen, "m_label_normal_distance"), "0.3");
        pop();
    }
}

} // namespace
