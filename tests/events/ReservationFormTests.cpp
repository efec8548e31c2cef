/*
 * Tests the road-show reservation form. Each test opens the form through the app's route with a
 * stubbed defaults reply, fills it through taps, typing and string pickers, and submits to a
 * stubbed transport. The checks cover the prefilled member details, the order of validation
 * alerts, the exact fields sent, the tip shown for each reply status, and the three-second
 * countdown a success starts. The form's move to the member's reservations is seen only as a log
 * line, counted through a log sink set in SetUp and cleared in TearDown.
 */
#include "events/BRVReservationViewController.h"
#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/StringPicker.h"
#include "shell/BRVPolicyViewController.h"
#include "tests/events/EventsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using events_testing::roadShowJSON;
using testing_support::reply;
using Texts = std::vector<std::string>;

constexpr const char* submitPath = "/MobileRoadshowApi/SubmitReservation";
constexpr const char* defaultsPath = "/MobileRoadshowApi/GetDefaultReservationInfo";
// The log text that marks a success moving on, counted to tell whether and how often that
// happened.
constexpr const char* myReservationsLine = "My reservations would open with reservation 77";

// Builds a submit reply with the given status and a reservation of id 77, which the form keeps
// whatever the status.
std::string submitReply(const std::string& status) {
    return R"({"Status":")" + status +
           R"(","Reservation":{"Id":77,"Venue":"解放碑专柜","Time":"2026/01/01 10:00","PeopleCount":2}})";
}

class ReservationFormTest : public events_testing::EventsScreenTest {
protected:
    void SetUp() override {
        EventsScreenTest::SetUp();
        // Captures every log line so linesSaying can count them.
        core::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
        roadShow = BRVRoadShowData::fromJSON(*core::Value::fromJSON(roadShowJSON(13, "Active")));
        // The chosen slot, which is sent as the timePeriod field.
        roadShow->muserTimePeriod = "10:00-11:00";
    }
    void TearDown() override {
        core::Log::setSink({});
        EventsScreenTest::TearDown();
    }

    std::shared_ptr<BRVReservationViewController> openForm(const std::string& defaults = "{}") {
        // The defaults reply is stubbed before the route runs, and one second lets the push and
        // the reply settle.
        transport->respond(defaultsPath, reply(200, defaults));
        Go2PageUtility::go2ReservationViewController(home, roadShow);
        driver->advance(1);
        return top<BRVReservationViewController>();
    }

    // Turns the picker that is up to the row and presses its done button.
    void pick(int row) {
        std::shared_ptr<ui::StringPicker> picker;
        // Keeps the last picker among the window's subviews, so the most recently added one wins
        // if several are up.
        for (auto& view : window->subviews()) {
            if (auto found = std::dynamic_pointer_cast<ui::StringPicker>(view))
                picker = found;
        }
        ASSERT_TRUE(picker) << "no picker is up";
        picker->selectRow(row);
        ASSERT_TRUE(driver->tap(picker->doneButton()));
    }

    void typeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(driver->tap(field));
        driver->type(text);
    }

    // Fills every part of the form; the mobile number stays in editing.
    void fillForm(BRVReservationViewController& form) {
        // Ticks the terms box first. Picking row 1 in each picker chooses 2 people and the second
        // preferred look.
        ASSERT_TRUE(driver->tap(form.m_btn_filter));
        typeInto(form.m_textField_name, "方芳");
        ASSERT_TRUE(driver->tap(form.m_btn_peopleCount));
        pick(1);
        ASSERT_TRUE(driver->tap(form.m_btn_face));
        pick(1);
        typeInto(form.m_textField_mobile, "13912345678");
    }

    size_t linesSaying(const std::string& text) const {
        return static_cast<size_t>(std::ranges::count(logLines, text));
    }

    std::shared_ptr<BRVRoadShowData> roadShow;
    std::vector<std::string> logLines;
};

TEST_F(ReservationFormTest, TheMembersLastDetailsFillTheForm) {
    struct Case {
        const char* reply;
        int status;
        const char* name;
        const char* mobile;
    };
    // Each case reopens the form. A numeric phone number still fills the field, a reply that isn't
    // JSON or a 500 leaves both fields empty, and no case raises an alert.
    for (auto c : {Case{R"({"UserName":"芳芳","PhoneNumber":"13800138000"})", 200, "芳芳", "13800138000"},
                   Case{R"({"UserName":"","PhoneNumber":13800138000})", 200, "", "13800138000"},
                   Case{"oops", 200, "", ""}, Case{"{}", 500, "", ""}}) {
        SCOPED_TRACE(c.reply);
        transport->respond(defaultsPath, reply(c.status, c.reply));
        Go2PageUtility::go2ReservationViewController(home, roadShow);
        driver->advance(1);
        auto form = top<BRVReservationViewController>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->m_textField_name->text().value_or(""), c.name);
        EXPECT_EQ(form->m_textField_mobile->text().value_or(""), c.mobile);
        EXPECT_TRUE(takeAlerts().empty());
        pop();
    }
    // With an empty defaults reply, the address comes from the road show's venue detail and the
    // people count offers 1 to 3.
    auto form = openForm();
    EXPECT_EQ(form->m_label_address->text(), "解放碑时代广场一层专柜");
    EXPECT_EQ(form->m_label_month->text().empty(), false);
    EXPECT_EQ(form->m_arr_quantity, (Texts{"1", "2", "3"}));
}

TEST_F(ReservationFormTest, SubmitChecksTheFormInOrderAndSendsNothingUntilItPasses) {
    auto form = openForm();
    struct Step {
        std::function<void()> change;
        const char* alert;
    };
    // The steps build on each other: each adds one correct piece, then submit must raise only the
    // alert for the next check in order.
    const Step steps[] = {
        {[] {}, "请阅读并同意服务条款"},
        {[&] { ASSERT_TRUE(driver->tap(form->m_btn_filter)); }, "姓名必须输入"},
        {[&] { typeInto(form->m_textField_name, "方芳"); }, "手机号码必须输入"},
        {[&] { typeInto(form->m_textField_mobile, "12912345678"); }, "手机号码不符合标准"},
        {[&] {
             // Erases the invalid number and types ten digits, which is still too short; the next
             // step's 8 completes 13912345678.
             ASSERT_TRUE(driver->tap(form->m_textField_mobile));
             for (int i = 0; i < 11; ++i)
                 driver->window().deleteBackward();
             driver->type("1391234567");
         },
         "手机号码不符合标准"},
        {[&] { typeInto(form->m_textField_mobile, "8"); }, "请选择预约人数"},
        {[&] {
             ASSERT_TRUE(driver->tap(form->m_btn_peopleCount));
             pick(1);
         },
         "请选择妆容"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.alert);
        step.change();
        ASSERT_TRUE(driver->tap(form->m_btn_submit));
        EXPECT_EQ(takeAlerts(), Texts{std::string("温馨提示/") + step.alert});
    }
    // No check passed, so no request and no analytics event went out.
    EXPECT_TRUE(requestsTo(submitPath).empty());
    EXPECT_TRUE(analyticsEvents().empty());
}

TEST_F(ReservationFormTest, TheFormAsItShowsIsSentOnceWithThePickedValues) {
    auto form = openForm();
    transport->respond(submitPath, reply(200, submitReply("Success")));
    fillForm(*form);
    EXPECT_EQ(form->m_btn_peopleCount->currentTitle(), "2人");
    EXPECT_EQ(form->m_btn_face->currentTitle(), "职场干练妆");
    // Submitting while the mobile field is still being edited must still send the typed number.
    ASSERT_TRUE(form->m_textField_mobile->isFirstResponder());
    ASSERT_TRUE(driver->tap(form->m_btn_submit));
    auto sent = requestsTo(submitPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (events_testing::Fields{{"roadshowID", "13"},
                                               {"timePeriod", "10:00-11:00"},
                                               {"name", "方芳"},
                                               {"phoneNumber", "13912345678"},
                                               {"peopleCount", "2"},
                                               {"preferredLook", "职场干练妆"},
                                               {"token", "t0k"}}));
    EXPECT_EQ(analyticsEvents(), Texts{"personal info/submit"});
}

TEST_F(ReservationFormTest, EachStatusShowsItsTextAndOnlyASuccessMovesOnAfterThreeSeconds) {
    struct Case {
        const char* status;
        const char* text;
    };
    // Statuses are matched case for case, so "success" in lower case gets the generic failure
    // text.
    const Case cases[] = {
        {"Success", BRVReservationViewController::successMessage},
        {"Closed", "路演已经过期，不可预约"},
        {"Pending", "路演即将开始，暂不可预约"},
        {"Finished", "路演已经结束，不可预约"},
        {"NoSeat", "有人抢先预定，\n你可以选择其他时间"},
        {"UserAlreadyHaveReservation", "你已预约了本月的路演，\n每月限预约一次，请下月再约！"},
        {"Unknown", "预约失败，请稍后再试"},
        {"success", "预约失败，请稍后再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        logLines.clear();
        auto form = openForm();
        transport->respond(submitPath, reply(200, submitReply(c.status)));
        fillForm(*form);
        ASSERT_TRUE(driver->tap(form->m_btn_submit));
        EXPECT_FALSE(form->m_control_tipBg->isHidden());
        EXPECT_EQ(form->m_label_tip2->text(), c.text);
        EXPECT_EQ(form->m_data_reservation->mid, 77);
        bool success = std::string(c.status) == "Success";
        // Only a success starts a countdown timer.
        EXPECT_EQ(form->m_timer != nullptr, success);
        // Nothing moves on at 2.9 s. By 3.1 s a success has moved on once, and the tip stays up
        // until tapped, which moves on a second time.
        driver->advance(2.9);
        EXPECT_EQ(linesSaying(myReservationsLine), 0u);
        driver->advance(0.2);
        EXPECT_EQ(linesSaying(myReservationsLine), success ? 1u : 0u);
        EXPECT_FALSE(form->m_control_tipBg->isHidden());
        ASSERT_TRUE(driver->tap(form->m_control_tipBg));
        EXPECT_TRUE(form->m_control_tipBg->isHidden());
        EXPECT_EQ(linesSaying(myReservationsLine), success ? 2u : 0u);
        pop();
    }
}

// A 500 reply sets the failure tip and raises the network alert. With the host unreachable,
// nothing is sent, the tip stays hidden, and submit stays enabled.
TEST_F(ReservationFormTest, AFailedSubmitSaysSoAndAMissingNetworkLeavesItToTheAlert) {
    auto form = openForm();
    fillForm(*form);
    transport->respond(submitPath, reply(500, ""));
    ASSERT_TRUE(driver->tap(form->m_btn_submit));
    EXPECT_EQ(form->m_label_tip2->text(), "预约失败，请稍后再试");
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/网络连接异常，请稍后再试"});
    ASSERT_TRUE(driver->tap(form->m_control_tipBg));

    links->hostReachable = false;
    ASSERT_TRUE(driver->tap(form->m_btn_submit));
    EXPECT_TRUE(form->m_control_tipBg->isHidden());
    EXPECT_TRUE(form->m_btn_submit->isEnabled());
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/网络连接失败，请确保设备已经连网"});
}

TEST_F(ReservationFormTest, ATapOnASuccessMovesOnAtOnceAndTheCountdownEnds) {
    auto form = openForm();
    transport->respond(submitPath, reply(200, submitReply("Success")));
    fillForm(*form);
    ASSERT_TRUE(driver->tap(form->m_btn_submit));
    auto timer = form->m_timer;
    // Tapping the tip before three seconds moves on once and stops the timer, so it never fires
    // later.
    ASSERT_TRUE(driver->tap(form->m_control_tipBg));
    EXPECT_EQ(linesSaying(myReservationsLine), 1u);
    EXPECT_FALSE(timer->isValid());
    driver->advance(5);
    EXPECT_EQ(linesSaying(myReservationsLine), 1u);
}

TEST_F(ReservationFormTest, LeavingTheFormEndsTheCountdown) {
    // The form is held only in the inner scope, so after the pop nothing else here keeps it. The
    // timer must be stopped and the form freed, with no late move on.
    std::weak_ptr<BRVReservationViewController> gone;
    core::TimerPtr timer;
    {
        auto form = openForm();
        transport->respond(submitPath, reply(200, submitReply("Success")));
        fillForm(*form);
        ASSERT_TRUE(driver->tap(form->m_btn_submit));
        timer = form->m_timer;
        gone = form;
        // A second reply never starts a second countdown.
        form->onResponseSubmitReservationSuccess("Success", form->m_data_reservation);
        EXPECT_EQ(form->m_timer, timer);
    }
    navigation->popViewController(true);
    driver->advance(1);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(gone.expired());
    driver->advance(5);
    EXPECT_EQ(linesSaying(myReservationsLine), 0u);
}

TEST_F(ReservationFormTest, SubmitIsOffWhileTheReservationIsOnItsWay) {
    auto form = openForm();
    fillForm(*form);
    // The holding transport keeps requests unanswered, so the button can be checked while the
    // submit is in flight. A second tap then sends nothing.
    auto held = std::make_shared<events_testing::HoldingTransport>();
    net::HttpRequest::setTransport(held);
    ASSERT_TRUE(driver->tap(form->m_btn_submit));
    EXPECT_FALSE(form->m_btn_submit->isEnabled());
    driver->tap(form->m_btn_submit);
    ASSERT_EQ(held->orders.size(), 1u);
    held->answer(200, submitReply("NoSeat"));
    // Runs the loop until idle so the held answer reaches the form.
    loop().runUntilIdle();
    EXPECT_TRUE(form->m_btn_submit->isEnabled());
    EXPECT_EQ(form->m_label_tip2->text(), "有人抢先预定，\n你可以选择其他时间");
}

TEST_F(ReservationFormTest, TheTermsOpenFromTheFormAndTheBoxTogglesAcceptance) {
    auto form = openForm();
    // The box toggles on each tap. The terms screen opens from the form, not in its register mode.
    ASSERT_TRUE(driver->tap(form->m_btn_filter));
    EXPECT_TRUE(form->m_btn_filter->isSelected());
    ASSERT_TRUE(driver->tap(form->m_btn_filter));
    EXPECT_FALSE(form->m_btn_filter->isSelected());
    ASSERT_TRUE(driver->tapText("服务条款"));
    driver->advance(1);
    auto terms = top<BRVPolicyViewController>();
    ASSERT_TRUE(terms);
    EXPECT_FALSE(terms->m_bool_isRegister);
}

} // namespace
