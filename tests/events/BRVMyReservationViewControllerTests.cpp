/*
 * Tests the my-reservations screen against a fake transport, with a calendar store kept in its own
 * scratch folder and handed to the screen through links. openList answers the list request and
 * opens the screen without a reservation. openSingle opens it for one reservation parsed locally,
 * so no list request is sent. Page helpers drag the carousel to a page before tapping its buttons,
 * and addToCalendar and cancelPage step through the confirmation alerts. The tests cover page
 * contents, the checks for expired reservations, calendar event details and failures, each cancel
 * status, back navigation, the empty state and the share sheet.
 */
#include "events/BRVMyReservationView.h"
#include "events/BRVMyReservationViewController.h"
#include "member/BRVBaseShareViewController.h"
#include "platform/core/DateFormat.h"
#include "platform/services/calendar/CalendarStore.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/PageControl.h"
#include "tests/events/EventsFixture.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using testing_support::reply;
using Texts = std::vector<std::string>;
using Access = services::CalendarStore::AccessAnswer;

constexpr const char* listPath = "/MobileRoadshowApi/GetAllReservations";
constexpr const char* cancelPath = "/MobileRoadshowApi/CancelReservation";
constexpr const char* expiredAlert = "温馨提示/你的预约已过期";
constexpr const char* confirmAlert = "温馨提示/确定添加到日历吗？";

// Builds one reservation object. Most tests share the default time and venue.
std::string reservationJSON(int id, const std::string& status, const std::string& time = "2026/05/10 14:00",
                            const std::string& venue = "淮海店") {
    return R"({"Id":)" + std::to_string(id) + R"(,"Venue":")" + venue +
           R"(","Address":"淮海中路999号","Time":")" + time +
           R"(","PreferredLook":"日常妆","PeopleCount":2,"Status":")" + status + R"("})";
}

std::string listJSON(const std::vector<std::string>& reservations) {
    std::string list;
    for (auto& reservation : reservations)
        list += (list.empty() ? "" : ",") + reservation;
    return "[" + list + "]";
}

// The reply's reservation is 41, the one the cancel tests target.
std::string cancelReply(const std::string& status) {
    return R"({"Status":")" + status +
           R"(","Reservation":{"Id":41,"Venue":"淮海店","PreferredLook":"日常妆"}})";
}

// A screen that stands for the road-show list on the stack.
class RoadShowListStandIn : public testing_support::PlainScreen {
public:
    RoadShowListStandIn() { useLayout("PlainScreen"); }
    std::string className() const override { return "BRVRoadShowListViewController"; }
};

class MyReservationsTest : public events_testing::EventsScreenTest {
protected:
    void SetUp() override {
        EventsScreenTest::SetUp();
        // The store is created after the base SetUp, so links already exists when the store is
        // handed over.
        calendar = std::make_shared<services::CalendarStore>(calendarFolder.path());
        links->calendar = calendar;
    }
    void TearDown() override {
        // Every reference to the store is dropped before the base teardown. Its end, which waits
        // for its answering thread, then runs while the fixture still exists.
        screen.reset();
        links->calendar.reset();
        calendar.reset();
        EventsScreenTest::TearDown();
    }

    void openList(const std::vector<std::string>& reservations) {
        transport->respond(listPath, reply(200, listJSON(reservations)));
        // Passing no reservation opens the list form, which fetches from listPath.
        Go2PageUtility::go2MyReservationViewController(home, nullptr);
        driver->advance(1);
        screen = topScreen<BRVMyReservationViewController>();
        ASSERT_TRUE(screen);
    }

    void openSingle(const std::string& reservation) {
        // Expects valid reservation text, since the parse result is dereferenced without a check.
        auto data = BRVReservationData::fromJSON(*core::Value::fromJSON(reservation));
        Go2PageUtility::go2MyReservationViewController(navigation->topViewController(), data);
        driver->advance(1);
        screen = topScreen<BRVMyReservationViewController>();
        ASSERT_TRUE(screen);
    }

    std::shared_ptr<ui::Carousel> pages() const {
        return outlet<ui::Carousel>(*screen, "m_view_myReservation");
    }
    std::shared_ptr<BRVMyReservationView> page(int index) const {
        return std::dynamic_pointer_cast<BRVMyReservationView>(pages()->itemViewAtIndex(index));
    }

    // Drags the pages by a finger until the page is in the middle.
    void showPage(int index) {
        // A point inside the carousel. Each leftward drag of 300 should move one page, and the
        // assertion stops the loop if a drag moves nothing.
        auto from = pages()->convertPointTo({310, 150}, nullptr);
        while (pages()->currentItemIndex() < index) {
            int before = pages()->currentItemIndex();
            driver->drag(from, {from.x - 300, from.y});
            driver->advance(1);
            ASSERT_NE(pages()->currentItemIndex(), before) << "the drag moved no page";
        }
    }

    void tapOnPage(int index, std::string_view button) {
        showPage(index);
        ASSERT_TRUE(driver->tap(outlet<ui::Button>(*page(index), button)));
    }

    // Asks for the page's calendar entry, confirms it and waits for the outcome's alert.
    Texts addToCalendar(int index) {
        tapOnPage(index, "m_btn_calendar");
        EXPECT_EQ(alerts(), Texts{confirmAlert});
        EXPECT_TRUE(driver->pressAlertButton("确定"));
        // The calendar answers on its own thread, so the outcome alert can arrive up to two
        // seconds later. takeAlerts then returns it and clears it.
        EXPECT_TRUE(waitUntil(
            "the calendar's answer", [] { return !alerts().empty(); }, 2));
        return takeAlerts();
    }

    void cancelPage(int index, const std::string& status) {
        transport->respond(cancelPath, reply(200, cancelReply(status)));
        tapOnPage(index, "m_btn_cancleReservation");
        ASSERT_EQ(alerts(), Texts{"温馨提示/确定要取消预约吗？"});
        ASSERT_TRUE(driver->pressAlertButton("确定"));
        driver->advance(1);
    }

    // A time range wide enough to hold every reservation time used in these tests.
    std::vector<services::CalendarEvent> events() const { return calendar->events(0, 4e9); }

    std::string icsText() const {
        // The store also exports its events to a file in its folder, and the tests search that
        // text.
        std::ifstream file(calendarFolder.path() / services::CalendarStore::exportFileName);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    testing_support::ScratchFolder calendarFolder{"calendar"};
    std::shared_ptr<services::CalendarStore> calendar;
    std::shared_ptr<BRVMyReservationViewController> screen;
};

TEST_F(MyReservationsTest, EachReservationHasItsPageAndAnExpiredOneOffersNoCancel) {
    // Reservation 41 is still reserved, 42 is finished at an earlier time, and 43 is cancelled.
    openList({reservationJSON(41, "Reserved"), reservationJSON(42, "Finished", "2026/04/01 09:30"),
              reservationJSON(43, "Cancelled")});
    EXPECT_EQ(requestsTo(listPath), (std::vector<events_testing::Fields>{{{"token", "t0k"}}}));
    EXPECT_EQ(outlet<ui::PageControl>(*screen, "m_pageControl")->numberOfPages(), 3);
    EXPECT_TRUE(outlet(*screen, "m_view_noReservation")->isHidden());
    auto first = page(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(outlet<ui::Label>(*first, "m_label_shop")->text(), "淮海店");
    // The time label shows the start and a time one hour later.
    EXPECT_EQ(outlet<ui::Label>(*first, "m_label_time")->text(), "2026/05/10 14:00 - 15:00");
    EXPECT_EQ(outlet<ui::Label>(*first, "m_label_address")->text(), "淮海中路999号");
    EXPECT_EQ(outlet<ui::Label>(*first, "m_label_quantity")->text(), "2人");
    EXPECT_EQ(outlet<ui::Label>(*first, "m_label_preferLook")->text(), "日常妆");
    EXPECT_EQ(outlet<ui::Label>(*page(1), "m_label_time")->text(), "2026/04/01 09:30 - 10:30");
    // Only page 0 offers a cancel. Every page keeps its calendar and share buttons.
    for (int index : {0, 1, 2}) {
        bool expired = index > 0;
        EXPECT_EQ(outlet<ui::Button>(*page(index), "m_btn_cancleReservation")->isHidden(), expired) << index;
        EXPECT_EQ(outlet<ui::Label>(*page(index), "m_label_cancelReservation")->isHidden(), expired) << index;
        EXPECT_FALSE(outlet<ui::Button>(*page(index), "m_btn_calendar")->isHidden()) << index;
        EXPECT_FALSE(outlet<ui::Button>(*page(index), "m_btn_share")->isHidden()) << index;
    }
}

TEST_F(MyReservationsTest, CalendarAndShareCheckTheirOwnPage) {
    openList({reservationJSON(41, "Reserved"), reservationJSON(42, "Cancelled")});
    tapOnPage(0, "m_btn_calendar");
    // Page 0's calendar button asks for confirmation, while both buttons on the cancelled page 1
    // give the expired alert instead.
    EXPECT_EQ(takeAlerts(), Texts{confirmAlert});
    for (auto button : {"m_btn_calendar", "m_btn_share"}) {
        tapOnPage(1, button);
        EXPECT_EQ(takeAlerts(), Texts{expiredAlert});
    }
    EXPECT_EQ(outlet<ui::PageControl>(*screen, "m_pageControl")->currentPage(), 1);
    // The confirmation on page 0 was never answered, so nothing was saved.
    EXPECT_TRUE(events().empty());
}

TEST_F(MyReservationsTest, TheCalendarEventRunsAnHourWithAnAlarmTheDayBeforeAndIsAddedOnce) {
    // This setting becomes the event's url.
    core::Settings::set("schoolWebsite", "http://school.example.cn");
    openList({reservationJSON(41, "Reserved")});
    EXPECT_EQ(addToCalendar(0), Texts{"温馨提示/日历添加成功"});
    ASSERT_EQ(events().size(), 1u);
    auto event = events()[0];
    double start = *core::DateFormat::parse("2026/05/10 14:00", "yyyy/MM/dd HH:mm");
    EXPECT_EQ(event.title, "淮海店日常妆");
    EXPECT_EQ(event.location, "淮海中路999号");
    EXPECT_EQ(event.start, start);
    // The event lasts 3600 seconds, and its alarm is 86400 seconds, one day, before the start. The
    // exported TRIGGER line matches that offset.
    EXPECT_EQ(event.end, start + 3600);
    EXPECT_FALSE(event.allDay);
    EXPECT_EQ(event.alarmOffset, -86400);
    EXPECT_EQ(event.url, "http://school.example.cn");
    EXPECT_EQ(event.notes, "我用澜茜雅妆艺学院手机APP预约了#淮海店日常妆#活动！");
    EXPECT_EQ(event.calendarIdentifier, calendar->defaultCalendarForNewEvents().identifier);
    EXPECT_NE(icsText().find("SUMMARY:淮海店日常妆"), std::string::npos) << icsText();
    EXPECT_NE(icsText().find("TRIGGER:-PT86400S"), std::string::npos) << icsText();

    // A second add replaces the reservation's event, and each add records one analytics click.
    EXPECT_EQ(addToCalendar(0), Texts{"温馨提示/日历添加成功"});
    EXPECT_EQ(events().size(), 1u) << "adding twice replaces the reservation's event";
    EXPECT_EQ(analyticsEvents(), (Texts{"add_to_canlendar/Click", "add_to_canlendar/Click"}));
}

TEST_F(MyReservationsTest, RefusedAccessOrAnUnreadableTimeSavesNothing) {
    struct Case {
        Access access;
        const char* time;
        Texts alerts;
    };
    // Refused access, a time the format cannot parse, and an empty time each end in the failure
    // alert with no event saved.
    const Case cases[] = {
        {Access::Refused, "2026/05/10 14:00", {"温馨提示/日历添加失败"}},
        {Access::Granted, "五月十日下午", {"温馨提示/日历添加失败"}},
        {Access::Granted, "", {"温馨提示/日历添加失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        calendar->setAccessAnswer(c.access);
        openList({reservationJSON(41, "Reserved", c.time)});
        EXPECT_EQ(addToCalendar(0), c.alerts);
        EXPECT_TRUE(events().empty());
        // Popping after each case means the next openList starts again from home.
        pop();
    }
}

TEST_F(MyReservationsTest, AnAccessErrorIsSilent) {
    calendar->setAccessAnswer(Access::Error);
    openList({reservationJSON(41, "Reserved")});
    tapOnPage(0, "m_btn_calendar");
    ASSERT_TRUE(driver->pressAlertButton("确定"));
    // The store answers on a thread of its own, which its end waits for; the answer then waits on the loop.
    links->calendar.reset();
    calendar.reset();
    driver->advance(1);
    EXPECT_TRUE(alerts().empty());
    // A fresh store on the same folder shows that nothing reached the disk.
    EXPECT_TRUE(services::CalendarStore(calendarFolder.path()).events(0, 4e9).empty());
}

TEST_F(MyReservationsTest, EachCancelStatusSaysItsTextAndOnlySuccessReloadsAndRemovesTheEvent) {
    struct Case {
        const char* status;
        const char* message;
    };
    // Statuses are matched exactly: lowercase "success" gets the failure text. Only "Success"
    // reloads the list, with one more request, and removes page 41 and its event.
    const Case cases[] = {
        {"Finished", "路演结束，预约已被取消，请更新预约信息"},
        {"Unknown", "预约失败，请稍后再试"},
        {"NotFound", "此预约已不存在，请更新预约信息"},
        {"Cancelled", "您的预约已被取消，请更新预约信息"},
        {"RoadshowNotFound", "您的预约相关路演已不存在，请更新预约信息"},
        {"success", "预约取消失败，请稍后再试"},
        {"Success", "预约取消成功"},
    };
    openList({reservationJSON(41, "Reserved"), reservationJSON(43, "Reserved", "2026/05/11 10:00")});
    addToCalendar(0);
    addToCalendar(1);
    ASSERT_EQ(events().size(), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The reload answer holds only 43, so after the successful cancel a single page remains.
        transport->respond(listPath,
                           reply(200, listJSON({reservationJSON(43, "Reserved", "2026/05/11 10:00")})));
        size_t listRequests = requestsTo(listPath).size();
        // Scrolling back to page 0 without animation makes each case cancel reservation 41.
        pages()->scrollToItemAtIndex(0, false);
        cancelPage(0, c.status);
        EXPECT_EQ(requestsTo(cancelPath).back(),
                  (events_testing::Fields{{"reservationID", "41"}, {"token", "t0k"}}));
        EXPECT_EQ(takeAlerts(), Texts{std::string("温馨提示/") + c.message});
        bool success = std::string(c.status) == "Success";
        EXPECT_EQ(requestsTo(listPath).size(), listRequests + (success ? 1 : 0));
        EXPECT_EQ(pages()->numberOfItems(), success ? 1 : 2);
        EXPECT_EQ(events().size(), success ? 1u : 2u);
    }
    // Reservation 43 at the same venue keeps its own event.
    EXPECT_EQ(events()[0].start, *core::DateFormat::parse("2026/05/11 10:00", "yyyy/MM/dd HH:mm"));
}

TEST_F(MyReservationsTest, CancellingTheOnlyReservationAfterABookingReturnsToTheRootWithoutItsEvent) {
    push(std::make_shared<RoadShowListStandIn>());
    push(std::make_shared<testing_support::PlainScreen>("form"));
    openSingle(reservationJSON(41, "Reserved"));
    EXPECT_TRUE(requestsTo(listPath).empty());
    EXPECT_EQ(pages()->numberOfItems(), 1);
    // A single reservation shows one page but a page control with no pages.
    EXPECT_EQ(outlet<ui::PageControl>(*screen, "m_pageControl")->numberOfPages(), 0);
    addToCalendar(0);
    ASSERT_EQ(events().size(), 1u);

    cancelPage(0, "Success");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/预约取消成功"});
    // A successful cancel of the only reservation returns to home without another list request.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(topScreen(), home);
    EXPECT_TRUE(requestsTo(listPath).empty());
}

TEST_F(MyReservationsTest, BackPopsOneScreenUnlessTheListOrTheCentreIsBelow) {
    push(std::make_shared<testing_support::PlainScreen>("form"));
    openSingle(reservationJSON(41, "Reserved"));
    // With only a form below, the back tap pops just the screen, leaving home and the form.
    ASSERT_TRUE(driver->tapText("我的预约"));
    driver->advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(MyReservationsTest, WithoutReservationsTheRoadShowsAreOffered) {
    openList({reservationJSON(41, "Reserved")});
    // After the cancel, the reload answers an empty list, which brings up the no-reservation view.
    transport->respond(listPath, reply(200, "[]"));
    cancelPage(0, "Success");
    takeAlerts();
    EXPECT_TRUE(pages()->isHidden());
    EXPECT_FALSE(outlet(*screen, "m_view_noReservation")->isHidden());
    EXPECT_EQ(outlet<ui::PageControl>(*screen, "m_pageControl")->numberOfPages(), 0);

    // Clears the recorder, so the first analytics event is the road-show button's.
    services::ServiceRecorder::shared().clear();
    ASSERT_TRUE(driver->tap(driver->viewWithTag(BRVMyReservationViewController::roadShowButtonTag)));
    driver->advance(1);
    EXPECT_EQ(analyticsEvents().front(), "reserve_m/Click");
    // The road-show button replaces the drawer's centre with the road-show list.
    auto centre = std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController());
    EXPECT_EQ(centre->topViewController()->className(), "BRVRoadShowListViewController");
}

TEST_F(MyReservationsTest, TheShareSheetHandsTheReservationAndItsTarget) {
    core::Settings::set("webHost", "api.school.test");
    openList({reservationJSON(41, "Reserved")});
    tapOnPage(0, "m_btn_share");
    // Cancelling the sheet leaves the screen on top.
    ASSERT_TRUE(driver->tapText("取消"));
    driver->advance(1);
    EXPECT_EQ(topScreen(), screen);

    tapOnPage(0, "m_btn_share");
    ASSERT_TRUE(driver->tapText("微信朋友圈"));
    driver->advance(1);
    auto share = topScreen<BRVBaseShareViewController>();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->className(), "BRVReservationShareViewController");
    // The share screen receives share type "4", an empty image url, and a text built from the
    // venue and look, followed by a link on webHost.
    EXPECT_EQ(share->contentDict["shareType"], core::Value("4"));
    EXPECT_EQ(share->contentDict["imageUrl"], core::Value(""));
    EXPECT_EQ(
        share->contentDict["content"].description(),
        "我刚用澜茜雅妆艺学院手机APP预约了#淮海店日常妆#活动，可以体验明星彩妆师现场私人教学，好期待这个"
        "活动！姐妹们，名额有限，快去预约吧！http://api.school.test/mobile.ashx");
}

} // namespace
