/*
 * Walks the app's road-show flow through its real screens once for each journey screen size, with
 * the position fixed in Chongqing through settings. The one test goes from the menu to the nearby
 * road shows, the help screen, the city search, a city's road shows and a time slot, and logs in
 * along the way. It then fills and submits the reservation form, and on the my-reservations
 * carousel adds the booking to the calendar, shares it and cancels it. Each step waits for the
 * screen it expects through arriveAt or waitUntil and captures it with checkScreen, so the steps
 * must run in this order.
 */
#include "events/BRVCityListViewController.h"
#include "events/BRVCityRoadShowListViewController.h"
#include "events/BRVMyReservationView.h"
#include "events/BRVMyReservationViewController.h"
#include "events/BRVReservationViewController.h"
#include "events/BRVRoadShowHelpViewController.h"
#include "events/BRVRoadShowListCell.h"
#include "events/BRVRoadShowListViewController.h"
#include "events/BRVRoadShowTimeSelectViewController.h"
#include "member/BRVLoginViewController.h"
#include "member/BRVReservationShareViewController.h"
#include "platform/core/Directories.h"
#include "platform/services/calendar/CalendarStore.h"
#include "platform/services/location/PositionService.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/StringPicker.h"
#include "platform/ui/TableView.h"
#include "tests/integration/AppJourney.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using testing_support::UiDriver;

// SetUp writes this latitude,longitude pair to the position service's setting.
constexpr const char* chongqing = "29.563,106.5516";

// Reads a whole file into a string; if the file cannot be opened the result is empty, so the find
// checks below still run.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The app at a scripted position in Chongqing, booking a road show as a visitor who logs in on the way.
class EventsJourneyTest : public testing_support::AppJourneyTest {
protected:
    // The system source is removed and the Chongqing setting is written, so the screens see the
    // scripted place.
    void SetUp() override {
        AppJourneyTest::SetUp();
        services::PositionService::shared().setSystemSource(nullptr);
        core::Settings::set(services::PositionService::settingKey, chongqing);
    }
    // The position service is shared across tests, so resetting it undoes what SetUp changed.
    void TearDown() override {
        AppJourneyTest::TearDown();
        services::PositionService::shared().reset();
    }

    // Taps the row of the picker that is up, its first row being in the middle of the wheel, then its done
    // button.
    void pick(int row) {
        auto& window = driver->window();
        auto picker = std::dynamic_pointer_cast<ui::StringPicker>(window.topModalView());
        ASSERT_TRUE(picker);
        // Row 0 sits in the middle of the wheel, half a wheel height above the window's bottom,
        // and each further row is rowHeight lower, all at x 160; pick(2) therefore lands two row
        // heights below the middle.
        ui::Point place{160, window.bounds().height() - ui::StringPicker::wheelHeight / 2 +
                                 row * ui::StringPicker::rowHeight};
        driver->drag(place, place, 0.05, 1);
        ASSERT_TRUE(driver->tap(picker->doneButton()));
    }

    // Returns the cell at that row of section 0 as a road-show cell, or an empty pointer if the
    // cell is of another kind.
    static std::shared_ptr<BRVRoadShowListCell> rowAt(ui::TableView& table, int row) {
        return std::dynamic_pointer_cast<BRVRoadShowListCell>(table.cellForRow({0, row}));
    }
};

TEST_P(EventsJourneyTest, FromTheMenuThroughTheCitiesToABookedTimeSlot) {
    launchToHome();

    // The menu's road-show entry: the road shows around Chongqing, the city's own first.
    openFromMenu(BRVMenuViewController::RoadShows);
    auto nearby = arriveAt<BRVRoadShowListViewController>();
    ASSERT_NE(nearby, nullptr);
    auto nearbyTable = outlet<ui::TableView>(*nearby, "m_tableView");
    // The list fills in later, so the test waits for rows before reading the first row's city
    // label, 重庆站.
    ASSERT_TRUE(waitUntil("the road shows nearby", [&] { return nearbyTable->numberOfRows(0) > 0; }));
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*rowAt(*nearbyTable, 0), "m_label_cityName")->text(), "重庆站");
    EXPECT_TRUE(outlet<ui::View>(*nearby, "m_view_noLocationRoadshow")->isHidden());
    checkScreen("road shows nearby");

    // The help, and back.
    ASSERT_TRUE(driver->tapText("?"));
    ASSERT_NE(arriveAt<BRVRoadShowHelpViewController>(), nullptr);
    checkScreen("help");
    // The help screen's back control shows 帮助, and tapping it must return to the same list
    // instance.
    ASSERT_TRUE(driver->tapText("帮助"));
    ASSERT_EQ(arriveAt<BRVRoadShowListViewController>(), nearby);

    // The city list, searched by a part of a name and by a letter.
    ASSERT_TRUE(driver->tap(buttonOf(nearby->navigationItem()->rightBarButtonItem()->customView())));
    auto cities = arriveAt<BRVCityListViewController>();
    ASSERT_NE(cities, nullptr);
    auto cityTable = outlet<ui::TableView>(*cities, "m_tableView");
    auto keyword = outlet<ui::TextField>(*cities, "m_textField_keyword");
    // More than one section means the full grouped list has loaded; each search below reduces it
    // to one section.
    ASSERT_TRUE(waitUntil("the cities", [&] { return cityTable->numberOfSections() > 1; }));
    checkScreen("cities");
    // A letter finds the cities whose names read with it: 重庆 and 长沙 begin with C.
    struct Search {
        const char* typed;
        std::vector<const char*> found;
    };
    // Each search empties the field by deleting backward, types the text and presses return; 庆
    // must find one city and c three, checked by row count and by their visible names.
    for (auto const& search : {Search{"庆", {"重庆"}}, Search{"c", {"重庆", "长沙", "成都"}}}) {
        ASSERT_TRUE(driver->tap(keyword));
        while (!keyword->text().value_or("").empty())
            driver->window().deleteBackward();
        driver->type(search.typed);
        driver->pressReturn();
        ASSERT_EQ(cityTable->numberOfSections(), 1) << search.typed;
        ASSERT_EQ(cityTable->numberOfRows(0), static_cast<int>(search.found.size())) << search.typed;
        for (auto const* name : search.found)
            EXPECT_TRUE(driver->viewWithText(name)) << search.typed << " " << name;
    }
    checkScreen("cities found by a letter");
    // Row 2 of the letter search's single section opens that city's road-show list.
    ASSERT_TRUE(driver->tap(cityTable->cellForRow({0, 2})));
    auto chengdu = arriveAt<BRVCityRoadShowListViewController>();
    ASSERT_NE(chengdu, nullptr);
    auto chengduTable = outlet<ui::TableView>(*chengdu, "m_tableView");
    ASSERT_TRUE(waitUntil("the road shows of the city", [&] { return chengduTable->numberOfRows(0) > 0; }));
    checkScreen("road shows of a city");

    // Its road show's time slots: a visitor logs in before Next goes on.
    ASSERT_TRUE(driver->tap(UiDriver::outlet<ui::Button>(*rowAt(*chengduTable, 0), "m_btn_reservation")));
    auto slots = arriveAt<BRVRoadShowTimeSelectViewController>();
    ASSERT_NE(slots, nullptr);
    checkScreen("time slots");
    // The slot's text breaks across two lines, so it is matched with the line break in it.
    ASSERT_TRUE(driver->tapText("14:00-\n15:00"));
    auto next = outlet<ui::Button>(*slots, "m_btn_next");
    // With no member signed in, Next leads to the login; the member is registered on the service
    // before the credentials are typed, so that they exist.
    ASSERT_TRUE(driver->tap(next));
    auto login = arriveAt<BRVLoginViewController>();
    ASSERT_NE(login, nullptr);
    registerDemoMember();
    ASSERT_TRUE(driver->tap(driver->outlet(*login, "m_textField_username")));
    driver->type("fang@school.cn");
    ASSERT_TRUE(driver->tap(driver->outlet(*login, "m_textField_password")));
    driver->type("secret88");
    ASSERT_TRUE(driver->tapText("登录"));
    ASSERT_TRUE(waitUntil("the login", [&] { return BRVStatusUtility::isUserLogin(); }));
    // A successful login returns to the same slots screen, where Next must be tapped again.
    ASSERT_EQ(arriveAt<BRVRoadShowTimeSelectViewController>(), slots) << "the login returns to the slots";
    ASSERT_TRUE(driver->tap(next));
    // Next waits for the service's slot check, so the test waits for the slots screen to leave the
    // top before looking for the form.
    ASSERT_TRUE(waitUntil("the slot's check", [&] { return stack()->topViewController() != slots; }));
    auto form = arriveAt<BRVReservationViewController>();
    ASSERT_NE(form, nullptr);

    // The form, filled in from the member's account, then completed and sent.
    auto name = outlet<ui::TextField>(*form, "m_textField_name");
    // The form fills the name and mobile from the member's defaults once they arrive, hence the
    // wait for 芳芳.
    ASSERT_TRUE(waitUntil("the member's details", [&] { return name->text().value_or("") == "芳芳"; }));
    EXPECT_EQ(outlet<ui::TextField>(*form, "m_textField_mobile")->text().value_or(""), "13800138000");
    checkScreen("reservation form");
    ASSERT_TRUE(driver->tap(driver->outlet(*form, "m_btn_filter")));
    ASSERT_TRUE(driver->tap(driver->outlet(*form, "m_btn_peopleCount")));
    // Row 1 is the one just below the wheel's first row; the look picker below takes row 2.
    pick(1);
    ASSERT_TRUE(driver->tap(driver->outlet(*form, "m_btn_face")));
    pick(2);
    ASSERT_TRUE(driver->tap(driver->outlet(*form, "m_btn_submit")));
    auto overlay = driver->outlet(*form, "m_control_tipBg");
    // The outcome overlay appears once the reply arrives, and its second tip line holds the
    // success message.
    ASSERT_TRUE(waitUntil("the outcome", [&] { return !overlay->isHidden(); }));
    EXPECT_EQ(outlet<ui::Label>(*form, "m_label_tip2")->text(), BRVReservationViewController::successMessage);
    checkScreen("reservation made");
    // Advancing the clock 3.1 seconds is what brings up my reservations below.
    driver->advance(3.1);

    // My reservations with the booked one only: added to the calendar, shared, then cancelled.
    auto mine = arriveAt<BRVMyReservationViewController>();
    ASSERT_NE(mine, nullptr);
    auto page = std::dynamic_pointer_cast<BRVMyReservationView>(
        outlet<ui::Carousel>(*mine, "m_view_myReservation")->itemViewAtIndex(0));
    ASSERT_NE(page, nullptr);
    // substr(11) drops the label's first 11 characters, leaving only the time range.
    EXPECT_EQ(outlet<ui::Label>(*page, "m_label_time")->text().substr(11), "14:00 - 15:00");
    checkScreen("my reservation");
    // Adding to the calendar asks for confirmation first and shows a second alert once the event
    // is added, which the test waits for.
    ASSERT_TRUE(driver->tap(outlet<ui::Button>(*page, "m_btn_calendar")));
    ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    ASSERT_TRUE(
        waitUntil("the calendar", [] { return testing_support::UiDriver::pressAlertButton("确定"); }));
    // The calendar store exports its events to this file in the data directory, and the event's
    // summary is the shop label's text.
    auto ics = core::Directories::data() / services::CalendarStore::exportFileName;
    EXPECT_NE(fileText(ics).find("SUMMARY:" + outlet<ui::Label>(*page, "m_label_shop")->text()),
              std::string::npos)
        << fileText(ics);

    ASSERT_TRUE(driver->tap(outlet<ui::Button>(*page, "m_btn_share")));
    // The 新浪微博 option opens the share screen, whose back strip returns to the same my-reservations
    // screen.
    ASSERT_TRUE(driver->tapText("新浪微博"));
    ASSERT_NE(arriveAt<BRVReservationShareViewController>(), nullptr);
    checkScreen("reservation shared");
    tapBackStrip(*top<ui::ViewController>());
    ASSERT_EQ(arriveAt<BRVMyReservationViewController>(), mine);

    // Cancelling asks for confirmation and then reports 预约取消成功; afterwards the exported calendar
    // has no SUMMARY line, and the app is back at the road-show list.
    ASSERT_TRUE(driver->tap(outlet<ui::Button>(*page, "m_btn_cancleReservation")));
    ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    ASSERT_TRUE(
        waitUntil("the cancellation", [] { return !testing_support::UiDriver::visibleAlerts().empty(); }));
    EXPECT_EQ(testing_support::UiDriver::visibleAlerts().back()->message(), "预约取消成功");
    ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    EXPECT_EQ(fileText(ics).find("SUMMARY:"), std::string::npos) << fileText(ics);
    ASSERT_NE(arriveAt<BRVRoadShowListViewController>(), nullptr) << "back to the road shows at the root";
}

// Runs the journey once for each screen size, naming each instance through journeyScreenName.
INSTANTIATE_TEST_SUITE_P(Screens, EventsJourneyTest, testing_support::journeyScreenSizes(),
                         testing_support::journeyScreenName);

} // namespace
