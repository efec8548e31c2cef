/*
 * Drives the road-show reservation form from the home screen and checks how it fills, validates,
 * submits and moves on. `openForm` answers the member-defaults request, opens the form for the
 * road show built in `SetUp` and gathers its outlets into a `Form`. `fillForm` and `submitWith`
 * use those outlets in a set order, reaching covered views by scrolling the form and answering
 * pickers row by row. A successful submit shows an overlay and, after three seconds, pushes a
 * my-reservations screen; `myReservationsShown` counts those screens. The overlay tap, the
 * countdown and leaving the form are tested against each other so that only one such screen ever
 * appears.
 */
#include "events/BRVMyReservationView.h"
#include "events/BRVMyReservationViewController.h"
#include "events/BRVReservationViewController.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/Carousel.h"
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

// The reservation in every reply names the venue that `myReservationsShown` expects on the pushed
// page; only the status changes between tests.
std::string submitReply(const std::string& status) {
    return R"({"Status":")" + status +
           R"(","Reservation":{"Id":77,"Venue":"解放碑专柜","Time":"2026/01/01 10:00","PeopleCount":2}})";
}

// The form and the views of its layout that a person uses.
struct Form {
    std::shared_ptr<BRVReservationViewController> screen;
    std::shared_ptr<ui::TextField> name, mobile;
    std::shared_ptr<ui::Button> peopleCount, face, terms, submit;
    std::shared_ptr<ui::Control> overlay;
    std::shared_ptr<ui::Label> outcome, address, month;
};

class ReservationFormTest : public events_testing::EventsScreenTest {
protected:
    void SetUp() override {
        EventsScreenTest::SetUp();
        // Road show 13 in the Active state. The time period set here is what the form later sends
        // as timePeriod.
        roadShow = BRVRoadShowData::fromJSON(*core::Value::fromJSON(roadShowJSON(13, "Active")));
        roadShow->muserTimePeriod = "10:00-11:00";
    }

    Form openForm(const std::string& defaults = "{}", int defaultsStatus = 200) {
        // The defaults reply is registered before opening because the form requests the member's
        // last details as it loads.
        transport->respond(defaultsPath, reply(defaultsStatus, defaults));
        Go2PageUtility::go2ReservationViewController(home, roadShow);
        driver->advance(1);
        Form form;
        form.screen = topScreen<BRVReservationViewController>();
        // When no form is on top, the returned Form has null outlets, so callers assert on
        // `screen` before using them.
        if (!form.screen)
            return form;
        const auto& screen = *form.screen;
        form.name = outlet<ui::TextField>(screen, "m_textField_name");
        form.mobile = outlet<ui::TextField>(screen, "m_textField_mobile");
        form.peopleCount = outlet<ui::Button>(screen, "m_btn_peopleCount");
        form.face = outlet<ui::Button>(screen, "m_btn_face");
        // The terms checkbox is the button whose outlet is named m_btn_filter.
        form.terms = outlet<ui::Button>(screen, "m_btn_filter");
        form.submit = outlet<ui::Button>(screen, "m_btn_submit");
        form.overlay = outlet<ui::Control>(screen, "m_control_tipBg");
        form.outcome = outlet<ui::Label>(screen, "m_label_tip2");
        form.address = outlet<ui::Label>(screen, "m_label_address");
        form.month = outlet<ui::Label>(screen, "m_label_month");
        return form;
    }

    // The picker that is up.
    std::shared_ptr<ui::StringPicker> picker() const {
        return std::dynamic_pointer_cast<ui::StringPicker>(window->topModalView());
    }

    // Taps the row of the picker that is up, its first row being in the middle of the wheel, and presses
    // its done button.
    void pick(int row) {
        auto shown = picker();
        ASSERT_TRUE(shown) << "no picker is up";
        // The bottom of the window minus half the wheel height is the wheel's middle, where row 0
        // sits. Each later row is one rowHeight lower, so row 1 is one row below the middle.
        ui::Point place{160, window->bounds().height() - ui::StringPicker::wheelHeight / 2 +
                                 row * ui::StringPicker::rowHeight};
        // Dragging from a point to the same point acts as a short press on that row.
        driver->drag(place, place, 0.05, 1);
        // Checking the selection before tapping done makes a missed row fail here rather than in a
        // later assertion.
        ASSERT_EQ(shown->selectedIndex(), row);
        ASSERT_TRUE(driver->tap(shown->doneButton()));
    }

    // Taps a view of the form, first moving the form up under the finger when the keyboard covers it.
    void tapOnForm(const std::shared_ptr<ui::View>& view) {
        // `tap` fails when the keyboard covers the view. Dragging from y 260 to y 110 then lifts
        // the form 150 points before retrying.
        if (driver->tap(view))
            return;
        driver->drag({160, 260}, {160, 110});
        ASSERT_TRUE(driver->tap(view));
    }

    void typeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(driver->tap(field));
        driver->type(text);
    }

    // Fills every part of the form; the mobile number stays in editing.
    void fillForm(const Form& form) {
        // The mobile number is typed last so the keyboard is still up at submit, which the payload
        // test checks through isFirstResponder.
        tapOnForm(form.terms);
        typeInto(form.name, "方芳");
        tapOnForm(form.peopleCount);
        // Row 1 of each picker gives "2人" for people and "职场干练妆" for the look, the values the
        // payload test expects.
        pick(1);
        tapOnForm(form.face);
        pick(1);
        typeInto(form.mobile, "13912345678");
    }

    // Fills the form and submits it, answered with the status.
    void submitWith(const Form& form, const std::string& status) {
        // The reply must be registered before the tap because submit sends at once.
        transport->respond(submitPath, reply(200, submitReply(status)));
        fillForm(form);
        tapOnForm(form.submit);
    }

    // How many my-reservations screens the stack holds, each checked to show the booked reservation only.
    size_t myReservationsShown() const {
        size_t shown = 0;
        for (auto& screen : navigation->viewControllers()) {
            if (!std::dynamic_pointer_cast<BRVMyReservationViewController>(screen))
                continue;
            ++shown;
            auto pages = outlet<ui::Carousel>(*screen, "m_view_myReservation");
            // Each pushed screen must hold exactly one page showing the venue from submitReply.
            EXPECT_EQ(pages->numberOfItems(), 1);
            auto page = std::dynamic_pointer_cast<BRVMyReservationView>(pages->itemViewAtIndex(0));
            EXPECT_EQ(page ? outlet<ui::Label>(*page, "m_label_shop")->text() : "", "解放碑专柜");
        }
        return shown;
    }

    std::shared_ptr<BRVRoadShowData> roadShow;
};

TEST_F(ReservationFormTest, TheMembersLastDetailsFillTheForm) {
    struct Case {
        const char* reply;
        int status;
        const char* name;
        const char* mobile;
    };
    // The cases are a full reply, a numeric PhoneNumber (still shown as text), a body that is not
    // JSON, and a 500 status. None of them may raise an alert.
    for (auto c : {Case{R"({"UserName":"芳芳","PhoneNumber":"13800138000"})", 200, "芳芳", "13800138000"},
                   Case{R"({"UserName":"","PhoneNumber":13800138000})", 200, "", "13800138000"},
                   Case{"oops", 200, "", ""}, Case{"{}", 500, "", ""}}) {
        SCOPED_TRACE(c.reply);
        auto form = openForm(c.reply, c.status);
        ASSERT_TRUE(form.screen);
        EXPECT_EQ(form.name->text().value_or(""), c.name);
        EXPECT_EQ(form.mobile->text().value_or(""), c.mobile);
        EXPECT_TRUE(takeAlerts().empty());
        // Popping the form lets the next case open a fresh one.
        pop();
    }
    auto form = openForm();
    EXPECT_EQ(form.address->text(), "解放碑时代广场一层专柜");
    EXPECT_FALSE(form.month->text().empty());
    tapOnForm(form.peopleCount);
    ASSERT_TRUE(picker());
    EXPECT_EQ(picker()->title(), "预约人数");
    // The people picker offers 1 to 3 and starts on the first row.
    EXPECT_EQ(picker()->rows(), (Texts{"1", "2", "3"}));
    EXPECT_EQ(picker()->selectedIndex(), 0);
}

TEST_F(ReservationFormTest, SubmitChecksTheFormInOrderAndSendsNothingUntilItPasses) {
    auto form = openForm();
    struct Step {
        std::function<void()> change;
        const char* alert;
    };
    // Each step corrects one more field, so the alert after it names the next rule checked. The
    // order is terms, name, mobile present, mobile format, people count, then look.
    const Step steps[] = {
        {[] {}, "请阅读并同意服务条款"},
        {[&] { tapOnForm(form.terms); }, "姓名必须输入"},
        {[&] { typeInto(form.name, "方芳"); }, "手机号码必须输入"},
        {[&] { typeInto(form.mobile, "12912345678"); }, "手机号码不符合标准"},
        {[&] {
             ASSERT_TRUE(driver->tap(form.mobile));
             // Eleven deletions clear the rejected "12912345678" before a ten-digit number is
             // tried, which is also rejected.
             for (int i = 0; i < 11; ++i)
                 driver->window().deleteBackward();
             driver->type("1391234567");
         },
         "手机号码不符合标准"},
        {[&] { typeInto(form.mobile, "8"); }, "请选择预约人数"},
        {[&] {
             tapOnForm(form.peopleCount);
             pick(1);
         },
         "请选择妆容"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.alert);
        step.change();
        tapOnForm(form.submit);
        EXPECT_EQ(takeAlerts(), Texts{std::string("温馨提示/") + step.alert});
    }
    // No request is sent and no analytics event is recorded while any rule fails.
    EXPECT_TRUE(requestsTo(submitPath).empty());
    EXPECT_TRUE(analyticsEvents().empty());
}

TEST_F(ReservationFormTest, ARoadShowWithoutLooksLeavesTheLookUnchosen) {
    roadShow->mperferredLooks.clear();
    auto form = openForm();
    auto untitled = form.face->currentTitle();
    tapOnForm(form.terms);
    typeInto(form.name, "方芳");
    typeInto(form.mobile, "13912345678");
    tapOnForm(form.peopleCount);
    pick(0);
    tapOnForm(form.face);
    ASSERT_TRUE(picker());
    // With no looks, the picker is empty, and confirming it leaves the look button's title as it
    // was, so submit stops at the look rule.
    EXPECT_TRUE(picker()->rows().empty());
    ASSERT_TRUE(driver->tap(picker()->doneButton()));
    EXPECT_EQ(form.face->currentTitle(), untitled);
    tapOnForm(form.submit);
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/请选择妆容"});
    EXPECT_TRUE(requestsTo(submitPath).empty());
}

TEST_F(ReservationFormTest, TheFormAsItShowsIsSentOnceWithThePickedValues) {
    auto form = openForm();
    transport->respond(submitPath, reply(200, submitReply("Success")));
    fillForm(form);
    EXPECT_EQ(form.peopleCount->currentTitle(), "2人");
    EXPECT_EQ(form.face->currentTitle(), "职场干练妆");
    ASSERT_TRUE(form.mobile->isFirstResponder());
    tapOnForm(form.submit);
    auto sent = requestsTo(submitPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (events_testing::Fields{{"roadshowID", "13"},
                                               {"timePeriod", "10:00-11:00"},
                                               {"name", "方芳"},
                                               {"phoneNumber", "13912345678"},
                                               {"peopleCount", "2"},
                                               {"preferredLook", "职场干练妆"},
                                               {"token", "t0k"}}));
    // Exactly one submit analytics event is recorded, alongside exactly one request.
    EXPECT_EQ(analyticsEvents(), Texts{"personal info/submit"});
}

TEST_F(ReservationFormTest, EachStatusShowsItsTextAndOnlyASuccessMovesOnAfterThreeSeconds) {
    struct Case {
        const char* status;
        const char* text;
    };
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
        auto form = openForm();
        submitWith(form, c.status);
        EXPECT_FALSE(form.overlay->isHidden());
        EXPECT_EQ(form.outcome->text(), c.text);
        bool success = std::string(c.status) == "Success";
        // 2.9 seconds is too soon and 3.1 seconds is past the three-second countdown. Only
        // "Success" pushes a screen between the two.
        driver->advance(2.9);
        EXPECT_EQ(myReservationsShown(), 0u);
        driver->advance(0.2);
        EXPECT_EQ(myReservationsShown(), success ? 1u : 0u);
        // Pops the my-reservations screen so the form is on top again for the overlay tap.
        if (success)
            pop();
        EXPECT_FALSE(form.overlay->isHidden());
        ASSERT_TRUE(driver->tap(form.overlay));
        EXPECT_TRUE(form.overlay->isHidden());
        // On success the countdown has already moved on, so tapping the overlay pushes no second
        // screen.
        EXPECT_EQ(myReservationsShown(), success ? 1u : 0u);
        if (success)
            pop();
        // Removes the form so the next case starts from home.
        pop();
    }
}

TEST_F(ReservationFormTest, AFailedSubmitSaysSoAndAMissingNetworkLeavesItToTheAlert) {
    auto form = openForm();
    fillForm(form);
    transport->respond(submitPath, reply(500, ""));
    tapOnForm(form.submit);
    EXPECT_EQ(form.outcome->text(), "预约失败，请稍后再试");
    // A 500 reply sets the failure text on the overlay and also raises a network alert.
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/网络连接异常，请稍后再试"});
    ASSERT_TRUE(driver->tap(form.overlay));

    // With the host unreachable, submit raises only an alert: the overlay stays hidden and the
    // button stays enabled.
    links->hostReachable = false;
    tapOnForm(form.submit);
    EXPECT_TRUE(form.overlay->isHidden());
    EXPECT_TRUE(form.submit->isEnabled());
    EXPECT_EQ(takeAlerts(), Texts{"温馨提示/网络连接失败，请确保设备已经连网"});
}

TEST_F(ReservationFormTest, ATapOnASuccessMovesOnAtOnceAndTheCountdownEnds) {
    auto form = openForm();
    submitWith(form, "Success");
    // Tapping the overlay after success moves on at once. The later five seconds check that the
    // countdown pushes nothing more.
    ASSERT_TRUE(driver->tap(form.overlay));
    driver->advance(1);
    EXPECT_EQ(myReservationsShown(), 1u);
    driver->advance(5);
    EXPECT_EQ(myReservationsShown(), 1u);
}

TEST_F(ReservationFormTest, ASecondSuccessStartsNoSecondCountdown) {
    auto form = openForm();
    submitWith(form, "Success");
    auto reply = core::Value::fromJSON(submitReply("Success"));
    auto reservation = BRVReservationData::fromSubmittedJSON((*reply)["Reservation"]);
    // Calls the success callback a second time directly, as if a second reply had come in.
    static_cast<BRVSubmitReservationActionDelegate&>(*form.screen)
        .onResponseSubmitReservationSuccess("Success", reservation);
    driver->advance(5);
    EXPECT_EQ(myReservationsShown(), 1u);
}

TEST_F(ReservationFormTest, LeavingTheFormEndsTheCountdown) {
    std::weak_ptr<BRVReservationViewController> gone;
    {
        auto form = openForm();
        submitWith(form, "Success");
        // Only a weak reference survives the block, so the stack is left as the last owner of the
        // form.
        gone = form.screen;
    }
    navigation->popViewController(true);
    driver->advance(1);
    EXPECT_TRUE(gone.expired()) << "the countdown holds the form weakly";
    driver->advance(5);
    EXPECT_EQ(myReservationsShown(), 0u);

    auto form = openForm();
    submitWith(form, "Success");
    // The second part covers a form still alive but under another screen: its countdown must not
    // push over that screen.
    push(std::make_shared<testing_support::PlainScreen>());
    driver->advance(5);
    EXPECT_EQ(myReservationsShown(), 0u) << "a form that is not shown does not move on";
}

TEST_F(ReservationFormTest, SubmitIsOffWhileTheReservationIsOnItsWay) {
    auto form = openForm();
    fillForm(form);
    // Holding the request keeps it pending so the state of the button can be checked mid-flight.
    transport->hold(submitPath);
    tapOnForm(form.submit);
    EXPECT_FALSE(form.submit->isEnabled());
    // The tap on the disabled button sends nothing, so exactly one request is held.
    driver->tap(form.submit);
    ASSERT_EQ(transport->heldRequests().size(), 1u);
    transport->answerHeld(0, reply(200, submitReply("NoSeat")));
    // Running the loop delivers the held reply, which re-enables submit and shows the NoSeat text.
    loop().runUntilIdle();
    EXPECT_TRUE(form.submit->isEnabled());
    EXPECT_EQ(form.outcome->text(), "有人抢先预定，\n你可以选择其他时间");
}

TEST_F(ReservationFormTest, TheTermsOpenFromTheFormAndTheBoxTogglesAcceptance) {
    auto form = openForm();
    tapOnForm(form.terms);
    // Each tap on the box flips its selected state.
    EXPECT_TRUE(form.terms->isSelected());
    tapOnForm(form.terms);
    EXPECT_FALSE(form.terms->isSelected());
    ASSERT_TRUE(driver->tapText("服务条款"));
    driver->advance(1);
    auto terms = topScreen<BRVPolicyViewController>();
    ASSERT_TRUE(terms);
    // The policy screen opens in its non-registration form.
    EXPECT_FALSE(terms->m_bool_isRegister);
}

} // namespace
