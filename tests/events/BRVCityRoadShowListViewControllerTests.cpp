/*
 * Opens a city's road-show list twice: once with a page holding one road show, and once with an
 * empty page. Each time it checks that the request carries the city's id, that the back strip
 * shows the city's name, and that rows or the empty label appear. With a row, its reservation
 * button opens the time selection and records no analytics event. The back button then returns to
 * home.
 */
#include "events/BRVCityRoadShowListViewController.h"
#include "events/BRVRoadShowTimeSelectViewController.h"
#include "tests/events/EventsFixture.h"

#include <gtest/gtest.h>

namespace {

using events_testing::roadShowJSON;
using events_testing::roadShowPageJSON;
using testing_support::reply;

class CityRoadShowListTest : public events_testing::EventsScreenTest {
protected:
    std::shared_ptr<ui::TableView> tableOf(const ui::ViewController& screen) const {
        return outlet<ui::TableView>(screen, "m_tableView");
    }
};

TEST_F(CityRoadShowListTest, ACityListsItsRoadShowsOnceOrSaysItHasNone) {
    // The second member of each pair is the number of rows the table must show.
    for (auto [page, rows] : {std::pair{roadShowPageJSON({roadShowJSON(3, "Active", "长沙")}, true, 3), 1},
                              std::pair{roadShowPageJSON({}, false, 0), 0}}) {
        transport->respond("/GetRoadshowByCity", reply(200, page));
        Go2PageUtility::go2CityRoadShowListViewController(home, "5", "长沙");
        driver->advance(1);
        auto screen = topScreen<BRVCityRoadShowListViewController>();
        ASSERT_TRUE(screen);
        auto sent = requestsTo("/GetRoadshowByCity");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()["cityID"], "5");
        auto strip = std::dynamic_pointer_cast<ui::Button>(
            screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
        EXPECT_EQ(strip->currentTitle(), "长沙");
        EXPECT_EQ(tableOf(*screen)->numberOfRows(0), rows);
        EXPECT_EQ(outlet<ui::Label>(*screen, "m_label_noResult")->isHidden(), rows > 0);
        if (rows > 0) {
            ASSERT_TRUE(driver->tap(outlet(*tableOf(*screen)->cellForRow({0, 0}), "m_btn_reservation")));
            driver->advance(1);
            ASSERT_TRUE(topScreen<BRVRoadShowTimeSelectViewController>());
            EXPECT_TRUE(analyticsEvents().empty());
            // Popping the time selection puts the list back on top, so the back tap reaches it.
            pop();
        }
        ASSERT_TRUE(driver->tap(screen->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
        driver->advance(1);
        EXPECT_EQ(navigation->topViewController(), home);
    }
}

} // namespace
