/*
 * Runs the road-show booking form. The roadshow given at entry is shown, the name and phone are
 * prefilled from a default-reservation request, and pickers set the party size and the look.
 * Submitting runs failedCheck, disables the submit button and sends the fields from
 * onRequestSubmitReservationAction. Either response re-enables the button and shows an outcome
 * message over the tip background. A success message starts a one-shot timer, and either the timer
 * firing or dismissing the tip opens the user's reservations. The timer is cancelled when the view
 * disappears and when the controller is destroyed.
 */
#include "events/BRVReservationViewController.h"

#include "platform/core/Log.h"
#include "platform/ui/StringPicker.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Shown when the request fails and for any status word not in the table.
constexpr const char* failureMessage = "预约失败，请稍后再试";
// The party size picker offers 1 up to this many people.
constexpr int largestParty = 3;
// Scroll space left below the submit button.
constexpr double formBottomMargin = 20;

// The outcome texts of the server's status words; any other word is a failure.
struct StatusMessage {
    std::string_view status;
    const char* message;
};
constexpr std::array<StatusMessage, 6> statusMessages{{
    {"Success", BRVReservationViewController::successMessage},
    {"Closed", "路演已经过期，不可预约"},
    {"Pending", "路演即将开始，暂不可预约"},
    {"Finished", "路演已经结束，不可预约"},
    {"NoSeat", "有人抢先预定，\n你可以选择其他时间"},
    {"UserAlreadyHaveReservation", "你已预约了本月的路演，\n每月限预约一次，请下月再约！"},
}};

const char* messageOfStatus(const std::string& status) {
    // The match is exact, so "NoSeat" gets its own message, while "noseat" or an empty status
    // falls back to failureMessage.
    auto found = std::ranges::find(statusMessages, status, &StatusMessage::status);
    return found == statusMessages.end() ? failureMessage : found->message;
}

bool isSuccessMessage(std::string_view message) {
    // Success is judged from the message text rather than the status word, by looking for 成功 in
    // it. scheduleSuccessTimer and the tip dismissal both rely on this test.
    return message.find("成功") != std::string_view::npos;
}

std::string textOf(const std::shared_ptr<ui::TextField>& field) {
    // A missing field and a field with no text both give an empty string.
    return field ? field->text().value_or("") : std::string();
}

} // namespace

const ui::LayoutConnections& BRVReservationViewController::layoutConnections() const {
    using Screen = BRVReservationViewController;
    // Starts from the base screen's table and adds this form's outlets and button actions.
    static const auto table = ui::LayoutConnections(RoadShowBookingScreen::layoutConnections())
                                  .outlet("m_textField_name", &Screen::m_textField_name)
                                  .outlet("m_textField_mobile", &Screen::m_textField_mobile)
                                  .outlet("m_btn_peopleCount", &Screen::m_btn_peopleCount)
                                  .outlet("m_btn_face", &Screen::m_btn_face)
                                  .outlet("m_btn_filter", &Screen::m_btn_filter)
                                  .outlet("m_btn_submit", &Screen::m_btn_submit)
                                  .outlet("m_label_tip2", &Screen::m_label_tip2)
                                  .outlet("m_scrollView_form", &Screen::m_scrollView_form)
                                  .action<&Screen::onButtonActionPeopleCount>("onButtonActionPeopleCount:")
                                  .action<&Screen::onButtonActionFace>("onButtonActionFace:")
                                  .action<&Screen::onButtonActionPolicy>("onButtonActionPolicy:")
                                  .action<&Screen::onButtonActionFilterPolicy>("onButtonActionFilterPolicy:")
                                  .action<&Screen::onButtonActionSubmit>("onButtonActionSubmit:")
                                  .action<&Screen::onButtonActionHideKeyboard>("onButtonActionHideKeyboard:")
                                  .action<&Screen::onButtonActionHideControl>("onButtonActionHideControl:");
    return table;
}

const EntryProperties& BRVReservationViewController::entryProperties() const {
    // m_data_roadshow must be set before viewDidLoad, which shows it and copies its looks.
    static const auto table =
        EntryProperties().property("m_data_roadshow", &BRVReservationViewController::m_data_roadshow);
    return table;
}

BRVReservationViewController::~BRVReservationViewController() {
    // Invalidates any pending success timer.
    cancelTimer();
}

void BRVReservationViewController::viewDidLoad() {
    RoadShowBookingScreen::viewDidLoad();
    createBackButton();
    setCustomBackButtonTitle("我要预约以下场次:");
    setCustomTitle("预约学妆艺");
    // Needs both outlets. The content reaches formBottomMargin below the submit button's bottom
    // edge.
    if (m_scrollView_form && m_btn_submit)
        m_scrollView_form->setContentSize(
            {m_scrollView_form->bounds().width(), m_btn_submit->frame().maxY() + formBottomMargin});
    auto me = selfAs<BRVReservationViewController>();
    // Pointers to the members let one loop serve both fields. Each field gets this controller as
    // delegate, so its final text lands in the matching member.
    for (auto* field : {&m_textField_name, &m_textField_mobile}) {
        if (*field) {
            (*field)->setDelegate(me);
            BRVStatusUtility::dealUITextFieldPlaceholderColor(**field);
        }
    }
    if (m_data_roadshow) {
        showRoadShow(*m_data_roadshow);
        m_arr_preferredLook = m_data_roadshow->mperferredLooks;
    }
    // Builds the rows "1", "2" and "3".
    for (int count = 1; count <= largestParty; ++count)
        m_arr_quantity.push_back(std::to_string(count));
    m_action_submitReservation = makeAction<BRVSubmitReservationAction>(*this);
    // 0 means no party size has been chosen yet, which failedCheck rejects.
    m_int_peopleCount = 0;
    // The prefill request is sent last, after the fields are wired.
    m_action_getDefaultReservation = makeAction<BRVGetDefaultReservationAction>(*this);
    m_action_getDefaultReservation->requestGetDefaultReservation();
}

void BRVReservationViewController::viewWillDisappear(bool animated) {
    RoadShowBookingScreen::viewWillDisappear(animated);
    cancelTimer();
}

void BRVReservationViewController::endEditing() {
    for (const auto& field : {m_textField_name, m_textField_mobile}) {
        if (field)
            field->resignFirstResponder();
    }
}

// Ends editing and shows the rows in a picker, the first selected; the chosen row's index goes to the
// answer.
void BRVReservationViewController::showPicker(std::string title, const std::vector<std::string>& rows,
                                              void (BRVReservationViewController::*answer)(int)) {
    endEditing();
    // The callback holds only a weak pointer, so an answer arriving after the screen is gone does
    // nothing. Row 0 starts selected, and the chosen index goes to the member function in answer.
    std::weak_ptr<BRVReservationViewController> weak = selfAs<BRVReservationViewController>();
    ui::StringPicker::show(
        std::move(title), rows, 0,
        [weak, answer](ui::StringPicker&, int index, const std::string&) {
            if (auto me = weak.lock())
                ((*me).*answer)(index);
        },
        {}, view());
}

void BRVReservationViewController::onButtonActionPeopleCount(std::shared_ptr<ui::Control>) {
    showPicker("预约人数", m_arr_quantity, &BRVReservationViewController::quantityDidChange);
}

void BRVReservationViewController::quantityDidChange(int index) {
    // Picker indices outside the rows are ignored. For row 1, the button reads "2人" and the count
    // becomes 2.
    if (index < 0 || static_cast<size_t>(index) >= m_arr_quantity.size())
        return;
    const auto& entry = m_arr_quantity[static_cast<size_t>(index)];
    if (m_btn_peopleCount)
        m_btn_peopleCount->setTitle(entry + "人", ui::StateNormal);
    m_int_peopleCount = core::Value(entry).intValue();
}

void BRVReservationViewController::onButtonActionFace(std::shared_ptr<ui::Control>) {
    showPicker("选择妆容", m_arr_preferredLook, &BRVReservationViewController::preferredLookDidChange);
}

void BRVReservationViewController::preferredLookDidChange(int index) {
    // The chosen look is stored as text and also shown as the button title.
    if (index < 0 || static_cast<size_t>(index) >= m_arr_preferredLook.size())
        return;
    m_str_preferredlook = m_arr_preferredLook[static_cast<size_t>(index)];
    if (m_btn_face)
        m_btn_face->setTitle(m_str_preferredlook, ui::StateNormal);
}

void BRVReservationViewController::onButtonActionPolicy(std::shared_ptr<ui::Control>) {
    Go2PageUtility::go2PolicyViewController(self(), false);
}

void BRVReservationViewController::onButtonActionFilterPolicy(std::shared_ptr<ui::Control> sender) {
    // The filter button acts as a checkbox: each tap flips its selected state, which failedCheck
    // reads as agreement to the terms.
    if (sender)
        sender->setSelected(!sender->isSelected());
}

void BRVReservationViewController::onButtonActionHideKeyboard(std::shared_ptr<ui::Control>) {
    endEditing();
}

bool BRVReservationViewController::textFieldShouldReturn(ui::TextField&) {
    endEditing();
    return true;
}

void BRVReservationViewController::textFieldDidEndEditing(ui::TextField& textField) {
    auto text = textField.text().value_or("");
    // Any field other than the name field is taken as the mobile field; only these two fields get
    // this delegate.
    if (&textField == m_textField_name.get())
        m_str_customName = std::move(text);
    else
        m_str_mobile = std::move(text);
}

const char* BRVReservationViewController::failedCheck() const {
    // Returns the message of the first rule that fails, in a fixed order: terms, name, mobile
    // present, mobile valid, party size, look. Returns null when all pass.
    if (!m_btn_filter || !m_btn_filter->isSelected())
        return "请阅读并同意服务条款";
    if (m_str_customName.empty())
        return "姓名必须输入";
    if (m_str_mobile.empty())
        return "手机号码必须输入";
    if (!JRTStringUtility::isMobileNum(m_str_mobile))
        return "手机号码不符合标准";
    if (m_int_peopleCount == 0)
        return "请选择预约人数";
    if (m_str_preferredlook.empty())
        return "请选择妆容";
    return nullptr;
}

// The form is checked and sent as it shows, a field still being edited included.
void BRVReservationViewController::onButtonActionSubmit(std::shared_ptr<ui::Control>) {
    endEditing();
    // Reading the fields directly also picks up text that textFieldDidEndEditing has not stored
    // yet.
    m_str_customName = textOf(m_textField_name);
    m_str_mobile = textOf(m_textField_mobile);
    if (const char* message = failedCheck()) {
        BRVStatusUtility::showNotice(message);
        return;
    }
    BRVGAIHelper::trackClick_roadshow_submit();
    BRVInMobiHelper::trackClick_roadshow_submit();
    if (m_btn_submit)
        m_btn_submit->setEnabled(false);
    m_action_submitReservation->requestSubmitReservation();
}

core::Dictionary BRVReservationViewController::onRequestSubmitReservationAction() {
    // Without a roadshow, ID 0 and an empty time period are sent.
    return {{"roadshowID", m_data_roadshow ? m_data_roadshow->mid : 0},
            {"timePeriod", m_data_roadshow ? m_data_roadshow->muserTimePeriod : std::string()},
            {"name", m_str_customName},
            {"phoneNumber", m_str_mobile},
            {"peopleCount", m_int_peopleCount},
            {"preferredLook", m_str_preferredlook}};
}

void BRVReservationViewController::submitEnded() {
    if (m_btn_submit)
        m_btn_submit->setEnabled(true);
}

void BRVReservationViewController::onResponseSubmitReservationSuccess(
    std::string status, std::shared_ptr<BRVReservationData> reservation) {
    submitEnded();
    m_data_reservation = std::move(reservation);
    // An unknown status becomes failureMessage, which fails the success test, so no timer starts.
    std::string message = messageOfStatus(status);
    showOutcome(message);
    if (isSuccessMessage(message))
        scheduleSuccessTimer();
}

void BRVReservationViewController::onResponseSubmitReservationFail() {
    submitEnded();
    showOutcome(failureMessage);
}

void BRVReservationViewController::showOutcome(const std::string& message) {
    if (m_control_tipBg)
        m_control_tipBg->setHidden(false);
    if (m_label_tip2) {
        m_label_tip2->setText(message);
        m_label_tip2->setHidden(false);
    }
}

void BRVReservationViewController::scheduleSuccessTimer() {
    // Only one timer runs at a time, and a pending valid one is kept. The new one-shot timer fires
    // after successDelaySeconds and reaches the screen through a weak pointer.
    if (m_timer && m_timer->isValid())
        return;
    std::weak_ptr<BRVReservationViewController> weak = selfAs<BRVReservationViewController>();
    m_timer = core::MainLoop::main().schedule(successDelaySeconds, false, [weak] {
        if (auto me = weak.lock())
            me->onTimerHandle();
    });
}

void BRVReservationViewController::cancelTimer() {
    // Works with no timer set; any timer is invalidated and dropped.
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
}

void BRVReservationViewController::onTimerHandle() {
    // Cancelling first means an opening triggered by a tap also stops the pending timer, so the
    // reservations screen opens only once.
    cancelTimer();
    openMyReservations();
}

void BRVReservationViewController::onButtonActionHideControl(std::shared_ptr<ui::Control>) {
    if (m_control_tipBg)
        m_control_tipBg->setHidden(true);
    if (!m_label_tip2)
        return;
    m_label_tip2->setHidden(true);
    // Dismissing a success message opens the reservations at once instead of waiting for the
    // timer.
    if (isSuccessMessage(m_label_tip2->text()))
        onTimerHandle();
}

void BRVReservationViewController::openMyReservations() {
    Go2PageUtility::go2MyReservationViewController(self(), m_data_reservation);
}

void BRVReservationViewController::onResponseGetDefaultReservationSuccess(const core::Value& reply) {
    auto name = safeStringFromObject(reply["UserName"]).description();
    // Only non-empty values are applied, and the member is updated together with the field.
    if (!name.empty()) {
        if (m_textField_name)
            m_textField_name->setText(name);
        m_str_customName = name;
    }
    auto phone = safeStringFromObject(reply["PhoneNumber"]).description();
    if (!phone.empty()) {
        if (m_textField_mobile)
            m_textField_mobile->setText(phone);
        m_str_mobile = phone;
    }
}
