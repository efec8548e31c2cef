#pragma once

#include "events/RoadShowBookingScreen.h"
#include "platform/core/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "server/actions/BRVGetDefaultReservationAction.h"
#include "server/actions/BRVSubmitReservationAction.h"

#include <memory>
#include <string>
#include <vector>

// The reservation of the chosen time slot: name and mobile number (filled in from the member's last
// reservation), number of people and preferred look from pickers, and the service terms to accept. Submit
// checks the form as it shows, sends it and shows the outcome over the screen; a success moves on to the
// member's reservations after 3 seconds or on a tap.
class BRVReservationViewController : public RoadShowBookingScreen,
                                     public BRVSubmitReservationActionDelegate,
                                     public BRVGetDefaultReservationActionDelegate,
                                     public ui::TextFieldDelegate {
public:
    static constexpr double successDelaySeconds = 3.0;
    static constexpr const char* successMessage = "预约成功！\n请准时到达，不然你的预约\n可能会被延迟。";

    static constexpr std::string_view name = "BRVReservationViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;
    ~BRVReservationViewController() override;

    // Set by the route, its muserTimePeriod holding the chosen slot.
    std::shared_ptr<BRVRoadShowData> m_data_roadshow;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void onButtonActionPeopleCount(std::shared_ptr<ui::Control> sender);
    void quantityDidChange(int index);
    void onButtonActionFace(std::shared_ptr<ui::Control> sender);
    void preferredLookDidChange(int index);
    void onButtonActionPolicy(std::shared_ptr<ui::Control> sender);
    void onButtonActionFilterPolicy(std::shared_ptr<ui::Control> sender);
    void onButtonActionSubmit(std::shared_ptr<ui::Control> sender);
    void onButtonActionHideKeyboard(std::shared_ptr<ui::Control> sender);
    void onButtonActionHideControl(std::shared_ptr<ui::Control> sender);
    void onTimerHandle();

    void textFieldDidEndEditing(ui::TextField& textField) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    core::Dictionary onRequestSubmitReservationAction() override;
    void onResponseSubmitReservationSuccess(std::string status,
                                            std::shared_ptr<BRVReservationData> reservation) override;
    void onResponseSubmitReservationFail() override;
    void onResponseSubmitReservationNoNetFail() override { submitEnded(); }

    core::Dictionary onRequestGetDefaultReservationAction() override { return {}; }
    void onResponseGetDefaultReservationSuccess(const core::Value& reply) override;

    std::shared_ptr<ui::TextField> m_textField_name;
    std::shared_ptr<ui::TextField> m_textField_mobile;
    std::shared_ptr<ui::Button> m_btn_peopleCount;
    std::shared_ptr<ui::Button> m_btn_face;
    // Selected: the terms are accepted.
    std::shared_ptr<ui::Button> m_btn_filter;
    // Off while the reservation is on its way.
    std::shared_ptr<ui::Button> m_btn_submit;
    std::shared_ptr<ui::Label> m_label_tip2;
    // Holds the form, so that the focused field and then Submit can be brought above the keyboard.
    std::shared_ptr<ui::ScrollView> m_scrollView_form;
    std::vector<std::string> m_arr_quantity;
    std::vector<std::string> m_arr_preferredLook;
    std::shared_ptr<BRVSubmitReservationAction> m_action_submitReservation;
    std::shared_ptr<BRVGetDefaultReservationAction> m_action_getDefaultReservation;
    std::string m_str_customName;
    std::string m_str_mobile;
    // 0 until chosen, else 1 to 3.
    int m_int_peopleCount{0};
    std::string m_str_preferredlook;
    std::shared_ptr<BRVReservationData> m_data_reservation;
    // The countdown after a success; it holds the screen weakly.
    core::TimerPtr m_timer;

    void endEditing();
    void showPicker(std::string title, const std::vector<std::string>& rows,
                    void (BRVReservationViewController::*answer)(int));
    // The message of the first check the form fails, or none.
    const char* failedCheck() const;
    void showOutcome(const std::string& message);
    void scheduleSuccessTimer();
    void cancelTimer();
    void openMyReservations();
    void submitEnded();
};
