/*
 * Tests the time slot screen for a road show: how the slot buttons are laid out, single selection,
 * and the gate on the next button. Next first requires a logged-in member, then a chosen slot. A
 * server check then either opens the reservation form or marks the slot refused. SetUp builds road
 * show 13 with nine hourly slots, of which only 11:00-12:00 is closed, and openSlots routes it
 * from the home screen. The screen writes the chosen slot and any refusal back into that shared
 * roadShow object. Tests read the object directly, and the state carries over when the screen is
 * reopened.
 */
#include "events/BRVReservationViewController.h"
#include "events/BRVRoadShowTimeSelectViewController.h"
#include "member/BRVLoginViewController.h"
#include "platform/net/HttpRequest.h"
#include "server/data/BRVMemberData.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/events/EventsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using events_testing::roadShowJSON;
using testing_support::reply;
using Texts = std::vector<std::string>;

constexpr const char* checkPath = "/MobileRoadshowApi/CheckCanReservation";

class TimeSelectTest : public events_testing::EventsScreenTest {
protected:
    void SetUp() override {
        EventsScreenTest::SetUp();
        std::vector<std::pair<std::string, bool>> slots;
        // Hours 9 to 17 give nine slots. Index 2 is "11:00-12:00", the only one created closed.
        for (int hour = 9; hour < 18; ++hour)
            slots.emplace_back(std::to_string(hour) + ":00-" + std::to_string(hour + 1) + ":00", hour != 11);
        roadShow =
            BRVRoadShowData::fromJSON(*core::Value::fromJSON(roadShowJSON(13, "Active", "重庆", slots)));
    }

    std::shared_ptr<BRVRoadShowTimeSelectViewController> openSlots() {
        Go2PageUtility::go2RoadShowTimeSelectViewController(home, roadShow);
        driver->advance(1);
        return topScreen<BRVRoadShowTimeSelectViewController>();
    }

    // Saving a member with an id is what the screen later takes as being logged in. Before this,
    // next leads to the login screen.
    static void logIn() {
        auto member = std::make_shared<BRVMemberData>();
        member->mid = 42;
        member->mnikename = "芳芳";
        BRVStatusUtility::saveUserData(member);
    }

    // Slots are found by tag, slotTagBase plus the index, on whatever screen is on top. slotView
    // is the button's superview, which holds the selected flag and tip label.
    std::shared_ptr<ui::Button> slotButton(int index) const {
        return std::dynamic_pointer_cast<ui::Button>(navigation->topViewController()->view()->viewWithTag(
            BRVRoadShowTimeSelectViewController::slotTagBase + index));
    }
    std::shared_ptr<BRVRoadShowTimeSelectButton> slotView(int index) const {
        return std::dynamic_pointer_cast<BRVRoadShowTimeSelectButton>(slotButton(index)->superview());
    }

    std::shared_ptr<ui::Button> nextOf(const BRVRoadShowTimeSelectViewController& screen) const {
        return outlet<ui::Button>(screen, "m_btn_next");
    }

    std::shared_ptr<BRVRoadShowData> roadShow;
};

// There are four columns at x 37, 99, 161 and 223 and rows at y 135, 197 and 259. The step of 62
// equals the slot width, so slots touch. The ninth slot wraps to row three, column one. Titles
// break after the dash, so "9:00-10:00" reads "9:00-" over "10:00". The closed slot at index 2
// shows the forbidden image and ignores a tap.
TEST_F(TimeSelectTest, NineSlotsFillRowsOfFourWhereOnlyOpenSlotsAnswer) {
    auto screen = openSlots();
    ASSERT_TRUE(screen);
    const std::pair<double, double> places[] = {{37, 135}, {99, 135},  {161, 135}, {223, 135}, {37, 197},
                                                {99, 197}, {161, 197}, {223, 197}, {37, 259}};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        auto frame = slotView(i)->frame();
        EXPECT_EQ(std::pair(frame.x(), frame.y()), places[i]);
        EXPECT_EQ(frame.width(), 62);
        auto time = roadShow->mtimePeriods[size_t(i)]->mtime;
        // time is a copy, so inserting the line break does not alter the road show data.
        EXPECT_EQ(slotButton(i)->titleForState(ui::StateNormal), time.insert(time.find('-') + 1, "\n"));
        EXPECT_TRUE(slotView(i)->m_label_tip->isHidden());
        EXPECT_EQ(slotButton(i)->backgroundImageForState(ui::StateNormal)->name,
                  i == 2 ? "reservation_btn_time_forbidden.png" : "reservation_btn_time_normal.png");
    }
    ASSERT_TRUE(driver->tap(slotButton(2)));
    EXPECT_FALSE(slotView(2)->m_bool_selected());
    auto strip = std::dynamic_pointer_cast<ui::Button>(
        screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    // The back strip shows the store name, and the address label shows the full address, both
    // taken from the fixture's road show.
    EXPECT_EQ(strip->currentTitle(), "解放碑专柜");
    EXPECT_EQ(outlet<ui::Label>(*screen, "m_label_address")->text(), "解放碑时代广场一层专柜");
}

// Taps on 0, 5 and 5 show that choosing a slot clears the other, and that tapping the chosen slot
// again keeps it chosen instead of toggling. Index 5 is 9+5, that is "14:00-15:00", and the chosen
// slot's tip turns red while the others stay grey.
TEST_F(TimeSelectTest, OneSlotAtATimeLooksChosen) {
    auto screen = openSlots();
    for (int index : {0, 5, 5}) {
        ASSERT_TRUE(driver->tap(slotButton(index)));
        for (int i : {0, 5})
            EXPECT_EQ(slotView(i)->m_bool_selected(), i == index) << index << " " << i;
    }
    EXPECT_EQ(roadShow->muserTimePeriod, "14:00-15:00");
    EXPECT_EQ(slotView(5)->m_label_tip->textColor(), BRVStatusUtility::getTextRGBColor_sameRed());
    EXPECT_EQ(slotView(0)->m_label_tip->textColor(), BRVStatusUtility::getTextColor_B8B8B8());
}

// A visitor who taps next gets the login screen pushed on this stack, which then has three
// controllers. No check is sent and no analytics event is recorded. After logging in, a fresh
// screen with no slot alerts, records the event once and still sends nothing. So the event is
// logged after the member gate but before the slot check.
TEST_F(TimeSelectTest, NextNeedsAMemberAndASlot) {
    auto screen = openSlots();
    ASSERT_TRUE(driver->tap(slotButton(0)));
    ASSERT_TRUE(driver->tap(nextOf(*screen)));
    driver->advance(1);
    ASSERT_TRUE(topScreen<BRVLoginViewController>()) << "a visitor logs in on this stack first";
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_TRUE(requestsTo(checkPath).empty());
    EXPECT_EQ(std::ranges::count(analyticsEvents(), "select time/next_step"), 0);
    pop();

    logIn();
    // This pops the slot screen itself; the earlier pop removed the login screen.
    pop();
    screen = openSlots();
    ASSERT_TRUE(driver->tap(nextOf(*screen)));
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/请选择预约时间"});
    EXPECT_EQ(std::ranges::count(analyticsEvents(), "select time/next_step"), 1);
    EXPECT_TRUE(requestsTo(checkPath).empty());
}

// Slot 4 is "13:00-14:00". The check carries that time and road show id 13. A "true" reply pushes
// the form holding the very same road show object.
TEST_F(TimeSelectTest, ASlotTheServerAcceptsOpensTheForm) {
    logIn();
    transport->respond(checkPath, reply(200, "true"));
    auto screen = openSlots();
    ASSERT_TRUE(driver->tap(slotButton(4)));
    ASSERT_TRUE(driver->tap(nextOf(*screen)));
    auto sent = requestsTo(checkPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["time"], "13:00-14:00");
    EXPECT_EQ(sent[0]["roadshowID"], "13");
    driver->advance(1);
    auto form = topScreen<BRVReservationViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->m_data_roadshow, roadShow);
    EXPECT_EQ(form->m_data_roadshow->muserTimePeriod, "13:00-14:00");
}

// A "false" reply for slot 1 shows the overlay, its tip and the slot's own tip, and clears that
// slot's can-reserve flag in the shared data. While shown, the overlay takes the tap meant for the
// back strip. Once dismissed, next sends no second check and the overlay stays hidden.
TEST_F(TimeSelectTest, ASlotTheServerRefusesIsMarkedAndStaysClosed) {
    logIn();
    transport->respond(checkPath, reply(200, "false"));
    auto screen = openSlots();
    ASSERT_TRUE(driver->tap(slotButton(1)));
    ASSERT_TRUE(driver->tap(nextOf(*screen)));
    EXPECT_FALSE(outlet<ui::Control>(*screen, "m_control_tipBg")->isHidden());
    EXPECT_FALSE(outlet<ui::Label>(*screen, "m_label_tip1")->isHidden());
    EXPECT_FALSE(slotView(1)->m_label_tip->isHidden());
    EXPECT_FALSE(roadShow->mtimePeriods[1]->mcanReservate);
    EXPECT_FALSE(driver->tap(screen->view()->viewWithTag(BRVBaseViewController::backButtonTag)))
        << "the overlay covers the back strip";

    ASSERT_TRUE(driver->tap(outlet<ui::Control>(*screen, "m_control_tipBg")));
    EXPECT_TRUE(outlet<ui::Control>(*screen, "m_control_tipBg")->isHidden());
    ASSERT_TRUE(driver->tap(nextOf(*screen)));
    EXPECT_EQ(requestsTo(checkPath).size(), 1u);
    EXPECT_TRUE(outlet<ui::Control>(*screen, "m_control_tipBg")->isHidden());

    // Reopening reads the cleared flag from the shared road show, so the refused slot now looks
    // and acts closed.
    pop();
    openSlots();
    EXPECT_EQ(slotButton(1)->backgroundImageForState(ui::StateNormal)->name,
              "reservation_btn_time_forbidden.png");
    ASSERT_TRUE(driver->tap(slotButton(1)));
    EXPECT_FALSE(slotView(1)->m_bool_selected());
}

// The check is held, so next stays disabled and a second tap adds no request. A 500 answer
// re-enables next and raises the network alert. runUntilIdle delivers the held answer and its
// callbacks.
TEST_F(TimeSelectTest, NextIsOffWhileTheCheckIsOnItsWay) {
    logIn();
    transport->hold(checkPath);
    auto screen = openSlots();
    ASSERT_TRUE(driver->tap(slotButton(0)));
    ASSERT_TRUE(driver->tap(nextOf(*screen)));
    EXPECT_FALSE(nextOf(*screen)->isEnabled());
    driver->tap(nextOf(*screen));
    EXPECT_EQ(transport->heldRequests().size(), 1u);
    transport->answerHeld(0, reply(500, ""));
    loop().runUntilIdle();
    EXPECT_TRUE(nextOf(*screen)->isEnabled());
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/网络连接异常，请稍后再试"});
}

} // namespace
