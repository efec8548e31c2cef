/*
 * Tests the road show list screen against a fake transport, a simulated position and a scripted UI
 * driver. The screen alerts and stays empty when the network or location is off. A position fix
 * makes one nearby request. Rows take their look from the status word, and the tip banner and
 * central road show shape the layout. The back strip, city and help buttons navigate. Each test
 * reaches the screen through openNearby, which answers the request, seeds the position and then
 * routes from the home screen. Alerts are compared as title/message texts taken from the fixture
 * in the order raised.
 */
#include "events/BRVCityListViewController.h"
#include "events/BRVRoadShowHelpViewController.h"
#include "events/BRVRoadShowListViewController.h"
#include "events/BRVRoadShowTimeSelectViewController.h"
#include "platform/core/DateFormat.h"
#include "platform/net/Reachability.h"
#include "tests/events/EventsFixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

using events_testing::roadShowJSON;
using events_testing::roadShowPageJSON;
using testing_support::reply;
using Texts = std::vector<std::string>;

// Every test counts the requests sent to this path. Some expect none at all, so a stray request is
// caught.
constexpr const char* nearbyPath = "/MobileRoadshowApi/GetAll";
// Both the location-off case and location error code 1 expect this alert.
constexpr const char* permissionAlert = "温馨提示/请先修改设置，允许‘澜茜雅妆艺学院’获取您的位置信息";

// A system position service that can only fail, with the code it is given.
class FailingPositionSource final : public services::SystemPositionSource {
public:
    // The code is kept as a plain int and cast to LocationError only when the failure is reported.
    // Codes 0 to 2 can then be listed in a table.
    explicit FailingPositionSource(int code) : m_code(code) {}
    // It always claims availability, so the failure can only come from start.
    bool isAvailable() override { return true; }
    // The failure is posted to the main loop instead of called inline, so it arrives after start
    // returns, as an asynchronous system callback would. The accuracy argument is ignored. The
    // test's advance runs the posted failure.
    void start(double, Listener listener) override {
        core::MainLoop::main().post(
            [listener, code = m_code] { listener.failure(static_cast<services::LocationError>(code)); });
    }
    // Nothing is pending after start except the posted task, so there is nothing to cancel.
    void stop() override {}

private:
    int m_code;
};

class RoadShowListTest : public events_testing::EventsScreenTest {
protected:
    // The network override is cleared before the base teardown. Otherwise a case that forced the
    // network off would leak into the next test.
    void TearDown() override {
        net::Reachability::setNetworkCheck({});
        EventsScreenTest::TearDown();
    }

    // The reply is registered and the position written to settings before navigation. This matters
    // because the screen may request as soon as it appears. The default position is
    // "latitude,longitude" text. advance(1) lets the transition and any posted position work
    // finish before the top screen is read.
    std::shared_ptr<BRVRoadShowListViewController> openNearby(const std::string& page,
                                                              const char* position = "29.563,106.5516") {
        transport->respond(nearbyPath, reply(200, page));
        core::Settings::set(services::PositionService::settingKey, position);
        Go2PageUtility::go2RoadShowListViewController(home);
        driver->advance(1);
        // The list is the root of a new centre stack.
        navigation = std::dynamic_pointer_cast<BRVNavigationController>(drawer->centerViewController());
        return topScreen<BRVRoadShowListViewController>();
    }

    // Outlets are looked up by the screen's member names, so renaming a member breaks these
    // helpers.
    std::shared_ptr<ui::TableView> tableOf(const ui::ViewController& screen) const {
        return outlet<ui::TableView>(screen, "m_tableView");
    }
    // Rows are in section 0. The cast yields null if the table returned some other cell type,
    // which the tests then assert against.
    std::shared_ptr<BRVRoadShowListCell> cellAt(const ui::ViewController& screen, int row) const {
        return std::dynamic_pointer_cast<BRVRoadShowListCell>(tableOf(screen)->cellForRow({0, row}));
    }
    std::shared_ptr<ui::View> tipOf(const ui::ViewController& screen) const {
        return outlet<ui::View>(screen, "m_view_noLocationRoadshow");
    }
};

// Each case expects exactly one alert, no request and an empty table. The first case has the
// network off with a valid position. The second has the network on but an empty position setting.
// pop() removes the screen so the next case routes to a fresh one.
TEST_F(RoadShowListTest, WithoutNetworkOrLocationServicesItAlertsAndNeverLocates) {
    struct Case {
        bool network;
        const char* position;
        const char* alert;
    };
    for (auto c :
         {Case{false, "29.5,106.5", "温馨提示/您的网络不给力，请重试"}, Case{true, "", permissionAlert}}) {
        SCOPED_TRACE(c.alert);
        net::Reachability::setNetworkCheck([network = c.network] { return network; });
        // A one-row reply is registered on purpose. If a request slipped through, the row count
        // would turn 1 and the test would fail.
        auto screen = openNearby(roadShowPageJSON({roadShowJSON(1, "Active")}, true, 1), c.position);
        EXPECT_EQ(takeAlerts(), Texts{c.alert});
        EXPECT_TRUE(requestsTo(nearbyPath).empty());
        EXPECT_EQ(tableOf(*screen)->numberOfRows(0), 0);
        pop();
    }
}

// Coordinates are sent with six decimals: 29.5630004 becomes "29.563000" and 106.55 becomes
// "106.550000". The shared request parameters are updated to the same latitude. A new position
// that arrives while the list is covered, and again on reappearance, sends no second request and
// leaves the row.
TEST_F(RoadShowListTest, AFixAsksForTheRoadShowsAroundItOnceAndTheListStaysOnLaterAppearances) {
    auto screen = openNearby(roadShowPageJSON({roadShowJSON(1, "Active")}, true, 1), "29.5630004,106.55");
    auto sent = requestsTo(nearbyPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["latitude"], "29.563000");
    EXPECT_EQ(sent[0]["longitude"], "106.550000");
    EXPECT_EQ(sent[0]["token"], "t0k");
    EXPECT_EQ(*BRVDataInterface::commonParam("latitude").text(), "29.563000");
    EXPECT_EQ(tableOf(*screen)->numberOfRows(0), 1);

    // Covering the list and changing the position checks that a screen which already has a fix
    // ignores later position updates.
    push(std::make_shared<testing_support::PlainScreen>());
    services::PositionService::setSimulatedPosition("31.2,121.4");
    loop().runUntilIdle();
    pop();
    EXPECT_EQ(requestsTo(nearbyPath).size(), 1u);
    EXPECT_EQ(tableOf(*screen)->numberOfRows(0), 1);
    EXPECT_TRUE(takeAlerts().empty());
}

// The "denied" setting gives the permission alert and no fix. A position arriving while the list
// is covered sends nothing. Only reappearing, which locates again, produces the single request and
// the row.
TEST_F(RoadShowListTest, ALaterAppearanceLocatesWithANewManagerWhenNoFixWasTaken) {
    auto screen = openNearby(roadShowPageJSON({roadShowJSON(1, "Active")}, true, 1), "denied");
    EXPECT_EQ(takeAlerts(), Texts{permissionAlert});
    push(std::make_shared<testing_support::PlainScreen>());
    services::PositionService::setSimulatedPosition("29.5,106.5");
    loop().runUntilIdle();
    EXPECT_TRUE(requestsTo(nearbyPath).empty()) << "the released manager was told";
    pop();
    EXPECT_EQ(requestsTo(nearbyPath).size(), 1u);
    EXPECT_EQ(tableOf(*screen)->numberOfRows(0), 1);
}

// Codes 0, 1 and 2 each map to their own alert, and code 1 reuses the permission alert. The empty
// "{}" reply and empty position mean the only source of a fix would be the failing system source,
// so no request must follow.
TEST_F(RoadShowListTest, ALocationErrorAlertsByItsCode) {
    struct Case {
        int code;
        const char* alert;
    };
    for (auto c : {Case{0, "温馨提示/定位服务不可用，请检查您的网络"}, Case{1, permissionAlert},
                   Case{2, "温馨提示/网络连接失败，请稍后再试"}}) {
        SCOPED_TRACE(c.code);
        services::PositionService::shared().setSystemSource(std::make_shared<FailingPositionSource>(c.code));
        auto screen = openNearby("{}", "");
        EXPECT_EQ(takeAlerts(), Texts{c.alert});
        EXPECT_TRUE(requestsTo(nearbyPath).empty());
        EXPECT_EQ(tableOf(*screen)->numberOfRows(0), 0);
        pop();
    }
}

// Only the exact word "Active" gets the active label and background and a tap target on the
// reservation button. The lowercase "active" is treated like an unknown word, with an empty label
// and the inactive background. The button tag is 1000 in every case. The slot screen is pushed
// only for the reserving row, carrying id 7. Each case pops twice when the slot screen opened:
// first the slot screen, then the list.
TEST_F(RoadShowListTest, EachStatusWordHasItsLookAndOnlyAnActiveRowReserves) {
    struct Case {
        const char* status;
        const char* label;
        bool reserves;
        const char* background;
    };
    const Case cases[] = {
        {"Active", "立即预约", true, "roadshow_cellBg_active"},
        {"Closed", "预约结束", false, "roadshow_cellBg_noActive"},
        {"Pending", "即将开放", false, "roadshow_cellBg_noActive"},
        {"Full", "名额已满", false, "roadshow_cellBg_noActive"},
        {"active", "", false, "roadshow_cellBg_noActive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The city label is the city name followed by a fixed suffix. The address comes from the
        // fixture's default for roadShowJSON.
        auto screen =
            openNearby(roadShowPageJSON({roadShowJSON(7, c.status, "长沙", {}, "1765786200")}, true, 7));
        auto cell = cellAt(*screen, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_cityName")->text(), "长沙站");
        EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_address")->text(), "解放碑专柜");
        EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_roadShowStatus")->text(), c.label);
        EXPECT_EQ(UiDriver::outlet<ui::ImageView>(*cell, "m_imgV_roadShowStatus")->image().name,
                  c.background);
        EXPECT_EQ(UiDriver::outlet<ui::Button>(*cell, "m_btn_reservation")->tag(), 1000);
        EXPECT_EQ(UiDriver::outlet<ui::Button>(*cell, "m_btn_reservation")->targetCount(),
                  c.reserves ? 1u : 0u);
        // The tap itself succeeds even on a row without a target. The difference shows only in
        // which screen ends up on top.
        ASSERT_TRUE(driver->tap(UiDriver::outlet<ui::Button>(*cell, "m_btn_reservation")));
        driver->advance(1);
        auto slots = topScreen<BRVRoadShowTimeSelectViewController>();
        EXPECT_EQ(slots != nullptr, c.reserves);
        if (slots) {
            EXPECT_EQ(slots->m_data_roadShow->mid, 7);
            EXPECT_EQ(analyticsEvents().back(), "roadshow/reserve");
            pop();
        }
        pop();
    }
}

// The second reply is handed straight to the delegate callback, bypassing the transport, as the
// list action would deliver it.
TEST_F(RoadShowListTest, AReusedRowTakesTheLookOfItsNewRoadShow) {
    auto screen = openNearby(roadShowPageJSON({roadShowJSON(1, "Active")}, true, 1));
    auto cell = cellAt(*screen, 0);
    // A second reply, as the list action hands it over.
    static_cast<BRVRoadShowListActionDelegate&>(*screen).onResponseRoadShowListSuccess(
        BRVRoadshowPageData::fromJSON(
            *core::Value::fromJSON(roadShowPageJSON({roadShowJSON(2, "Closed")}, true, 2))));
    // The same cell object comes back, so the table reused it. Its label, background and targets
    // must be reset for the new road show. A target count of 0 shows that the old target was
    // removed rather than left in place.
    ASSERT_EQ(cellAt(*screen, 0), cell);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_roadShowStatus")->text(), "预约结束");
    EXPECT_EQ(UiDriver::outlet<ui::ImageView>(*cell, "m_imgV_roadShowStatus")->image().name,
              "roadshow_cellBg_noActive");
    EXPECT_EQ(UiDriver::outlet<ui::Button>(*cell, "m_btn_reservation")->targetCount(), 0u);
    ASSERT_TRUE(driver->tap(UiDriver::outlet<ui::Button>(*cell, "m_btn_reservation")));
    driver->advance(1);
    EXPECT_EQ(topScreen<BRVRoadShowListViewController>(), screen);
}

// The month is shown as an upper-case abbreviation and the day is followed by a slash. The time
// zone and locale are set to empty at the end. Every check is an EXPECT, so this reset is always
// reached and other tests keep the defaults.
TEST_F(RoadShowListTest, DatesAreReadInFullPrecision) {
    core::DateFormat::setTimeZone("Asia/Shanghai");
    core::DateFormat::setLocale("en_US");
    // 2025-12-15 23:59:30 in Shanghai; as a float it would be read as the 16th.
    auto screen =
        openNearby(roadShowPageJSON({roadShowJSON(1, "Active", "重庆", {}, "1765814370")}, true, 1));
    auto cell = cellAt(*screen, 0);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_month")->text(), "DEC");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_day")->text(), "15/");
    core::DateFormat::setTimeZone("");
    core::DateFormat::setLocale("");
}

// With the second argument false the tip is shown. The table first scrolls to central road show 6,
// then animates down by the tip's 30 points, to y 180 with a height 30 short of full. Closing the
// tip restores y 150 and the full height. A fresh list opened afterwards keeps the tip closed, so
// the closed state outlives the screen instance.
TEST_F(RoadShowListTest, TheTipMovesTheListDownUntilClosedForTheRestOfTheProcess) {
    std::vector<std::string> shows;
    for (int id = 1; id <= 8; ++id)
        shows.push_back(roadShowJSON(id, "Active"));
    auto screen = openNearby(roadShowPageJSON(shows, false, 6));
    auto& table = *tableOf(*screen);
    // The full height is the view's height minus the table's top edge constant.
    double fullHeight = screen->view()->bounds().height() - BRVRoadShowListViewController::tableY;
    EXPECT_FALSE(tipOf(*screen)->isHidden());
    EXPECT_GT(table.contentOffset().y, 0) << "scrolled at once to the central road show";
    driver->advance(0.3);
    EXPECT_EQ(table.frame().y(), 180);
    EXPECT_EQ(table.frame().height(), fullHeight - 30);

    // The tip's close button, at its right end.
    ASSERT_TRUE(driver->tap(tipOf(*screen)->subviews().back()));
    driver->advance(0.3);
    EXPECT_TRUE(tipOf(*screen)->isHidden());
    EXPECT_EQ(table.frame().y(), 150);
    EXPECT_EQ(table.frame().height(), fullHeight);
    pop();

    auto again = openNearby(roadShowPageJSON(shows, false, 6));
    driver->advance(0.3);
    EXPECT_TRUE(tipOf(*again)->isHidden());
    EXPECT_EQ(tableOf(*again)->frame().y(), 150);
}

// Id 7 is among the eight rows, so the table scrolls to it. Id 99 is not, so the offset stays at
// 0. With the second argument true the tip stays hidden in both cases.
TEST_F(RoadShowListTest, TheListScrollsOnlyToACentralRoadShowItHolds) {
    std::vector<std::string> shows;
    for (int id = 1; id <= 8; ++id)
        shows.push_back(roadShowJSON(id, "Active"));
    for (auto [central, scrolls] : {std::pair{7, true}, std::pair{99, false}}) {
        auto screen = openNearby(roadShowPageJSON(shows, true, central));
        driver->advance(1);
        EXPECT_EQ(tableOf(*screen)->contentOffset().y > 0, scrolls) << central;
        EXPECT_TRUE(tipOf(*screen)->isHidden());
        pop();
    }
}

// The list opens empty, and the city list's request is answered beforehand. The recorded calls
// show that routing made the list the drawer's centre and that the back strip then toggled the
// drawer, leaving the list on top. The left drawer is closed again before the bar buttons are
// tried.
TEST_F(RoadShowListTest, TheBackStripOpensTheMenuAndTheButtonsOpenTheCityListAndTheHelp) {
    auto screen = openNearby(roadShowPageJSON({}, true, 0));
    transport->respond("/GetCities", reply(200, "[]"));
    ASSERT_TRUE(driver->tap(screen->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
    EXPECT_EQ(links->calls, (Texts{"setCentre", "toggleDrawer"})) << "the route made the list the centre";
    EXPECT_EQ(topScreen<BRVRoadShowListViewController>(), screen);
    driver->advance(1);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
    links->toggleDrawer(false, {});
    driver->advance(1);

    // The city list opens with store-by-city off and reports back to this list through its weak
    // delegate.
    ASSERT_TRUE(driver->tap(barButton(screen->navigationItem()->rightBarButtonItem())));
    driver->advance(1);
    auto cities = topScreen<BRVCityListViewController>();
    ASSERT_TRUE(cities);
    EXPECT_FALSE(cities->m_bool_isStoreByCity);
    EXPECT_EQ(cities->m_delegate_shopSearch.lock(), screen);
    pop();

    ASSERT_TRUE(driver->tapText("?"));
    driver->advance(1);
    ASSERT_TRUE(topScreen<BRVRoadShowHelpViewController>());
    EXPECT_EQ(analyticsEvents().back(), "roadshow/question");
    // The help screen's own back strip pops back to the same list instance.
    ASSERT_TRUE(driver->tap(topScreen<BRVRoadShowHelpViewController>()->view()->viewWithTag(
        BRVBaseViewController::backButtonTag)));
    driver->advance(1);
    EXPECT_EQ(topScreen<BRVRoadShowListViewController>(), screen);
}

} // namespace
