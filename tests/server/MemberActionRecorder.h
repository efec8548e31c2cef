/*
 * Provides one delegate that serves all fifteen member actions, plus starters that create an
 * action, attach the recorder and send its request. Every request hook returns the same params
 * dictionary, so a test fills params once before starting any action. Every response callback
 * appends a short word to calls in the order the callbacks arrive, and the questions callback also
 * keeps its list. The Starter constants are plain function pointers instantiated from the start
 * template, which lets a table of scenarios choose an action by value.
 */
#pragma once

#include "server/actions/BRVForgetPasswordAction.h"
#include "server/actions/BRVGetMemberDetailAction.h"
#include "server/actions/BRVGetMyQuestionsAction.h"
#include "server/actions/BRVGetNotificationNumberAction.h"
#include "server/actions/BRVIsEmailExistingActin.h"
#include "server/actions/BRVIsNicknameExistingAction.h"
#include "server/actions/BRVIsPhoneExistingAction.h"
#include "server/actions/BRVLoginAction.h"
#include "server/actions/BRVLogoutAction.h"
#include "server/actions/BRVRegisterAction.h"
#include "server/actions/BRVResetPasswordAction.h"
#include "server/actions/BRVSNSLoginAction.h"
#include "server/actions/BRVSendQuestionAction.h"
#include "server/actions/BRVUpdatePersonalInfoAction.h"
#include "server/actions/BRVUpdatePhotoAction.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Every member delegate at once: each hook gives the same parameters; each callback is recorded as
// "success" (with the member's id or the number of questions), "fail", "noNet" or "noLogin".
struct MemberActionRecorder final : BRVSendQuestionActionDelegate,
                                    BRVLoginActionDelegate,
                                    BRVSNSLoginActionDelegate,
                                    BRVLogoutActionDelegate,
                                    BRVIsEmailExistingActionDelegate,
                                    BRVIsPhoneExistingActionDelegate,
                                    BRVIsNicknameExistingActionDelegate,
                                    BRVRegisterActionDelegate,
                                    BRVGetMemberDetailActionDelegate,
                                    BRVForgetPasswordActionDelegate,
                                    BRVUpdatePhotoActionDelegate,
                                    BRVUpdatePersonalInfoActionDelegate,
                                    BRVResetPasswordActionDelegate,
                                    BRVGetMyQuestionsActionDelegate,
                                    BRVGetNotificationNumberActionDelegate {
    // Each hook returns params by value, so the action gets whatever the test set before starting
    // it.
    core::Dictionary onRequestSendQuestionAction() override { return params; }
    void onResponseSendQuestionSuccess() override { note("success"); }
    void onResponseSendQuestionFail() override { note("fail"); }
    void onResponseSendQuestionNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestLoginAction() override { return params; }
    // Login, registration, member detail and photo updates go through noteMember. A member with
    // mid 7 is recorded as "success 7".
    void onResponseLoginSuccess(const std::shared_ptr<BRVMemberData>& member) override { noteMember(member); }
    void onResponseLoginFail() override { note("fail"); }
    void onResponseLoginNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestSNSLoginAction() override { return params; }
    // SNS login hands over the raw reply dictionary rather than a member. The table expects
    // "success 7" for a reply whose ID is 7.
    void onResponseSNSLoginSuccess(const core::Dictionary& reply) override {
        note("success " + reply["ID"].description());
    }
    void onResponseSNSLoginFail() override { note("fail"); }
    void onResponseSNSLoginNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestLogoutAction() override { return params; }
    void onResponseLogoutSuccess() override { note("success"); }
    void onResponseLogoutFail() override { note("fail"); }
    void onResponseLogoutNoNetFail() override { note("noNet"); }
    // Only logout has a fourth outcome, noLogin. The app-logout tests expect it for 401 and 403.
    void onResponseLogoutNoLoginFail() override { note("noLogin"); }

    // Only the network failure is recorded for the three existence checks. The table expects their
    // other replies to leave calls empty.
    core::Dictionary onRequestIsEmailExistingAction() override { return params; }
    void onResponseIsEmailExistingNoNetFail() override { note("noNet"); }
    core::Dictionary onRequestIsPhoneExistingAction() override { return params; }
    void onResponseIsPhoneExistingNoNetFail() override { note("noNet"); }
    core::Dictionary onRequestIsNicknameExistingAction() override { return params; }
    void onResponseIsNicknameExistingNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestRegisterAction() override { return params; }
    void onResponseRegisterSuccess(const std::shared_ptr<BRVMemberData>& member) override {
        noteMember(member);
    }
    void onResponseRegisterFail() override { note("fail"); }
    void onResponseRegisterNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestGetMemberDetailAction() override { return params; }
    void onResponseGetMemberDetailSuccess(const std::shared_ptr<BRVMemberData>& member) override {
        noteMember(member);
    }
    void onResponseGetMemberDetailFail() override { note("fail"); }
    void onResponseGetMemberDetailNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestForgetPasswordAction() override { return params; }
    void onResponseForgetPasswordSuccess() override { note("success"); }
    void onResponseForgetPasswordFail() override { note("fail"); }
    void onResponseForgetPasswordNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestUpdatePhotoAction() override { return params; }
    void onResponseUpdatePhotoSuccess(const std::shared_ptr<BRVMemberData>& member) override {
        noteMember(member);
    }
    void onResponseUpdatePhotoFail() override { note("fail"); }
    void onResponseUpdatePhotoNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestUpdatePersonalInfoAction() override { return params; }
    void onResponseUpdatePersonalInfoSuccess() override { note("success"); }
    void onResponseUpdatePersonalInfoFail() override { note("fail"); }
    void onResponseUpdatePersonalInfoNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestResetPasswordAction() override { return params; }
    void onResponseResetPasswordSuccess() override { note("success"); }
    void onResponseResetPasswordFail() override { note("fail"); }
    void onResponseResetPasswordNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestGetMyQuestionsAction() override { return params; }
    void onResponseGetMyQuestionsSuccess(const std::vector<std::shared_ptr<BRVMessageData>>& list) override {
        // The list is kept so tests can check its fields, and its size is recorded: two questions
        // give "success 2", an empty list "success 0".
        questions = list;
        note("success " + std::to_string(list.size()));
    }
    void onResponseGetMyQuestionsFail() override { note("fail"); }
    void onResponseGetMyQuestionsNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestGetNotificationNumberAction() override { return params; }
    void onResponseGetNotificationNumberSuccess() override { note("success"); }
    void onResponseGetNotificationNumberFail() override { note("fail"); }
    void onResponseGetNotificationNumberNoNetFail() override { note("noNet"); }

    void note(std::string call) { calls.push_back(std::move(call)); }
    // Dereferences member without a check, so a success callback must carry a member.
    void noteMember(const std::shared_ptr<BRVMemberData>& member) {
        note("success " + std::to_string(member->mid));
    }

    // Returned by every request hook; tests fill it before starting an action.
    core::Dictionary params;
    // Every callback, in arrival order, as the words compared by the tests.
    std::vector<std::string> calls;
    // The last list given to the questions callback; empty until then.
    std::vector<std::shared_ptr<BRVMessageData>> questions;
};

// Makes an action with the recorder as its delegate and sends its request; the action is returned.
using Starter = std::shared_ptr<BRVBaseAction> (*)(const std::shared_ptr<MemberActionRecorder>&);

// Binds an action type and its request member function at compile time, so every instantiation has
// the Starter signature and can be stored as a constexpr pointer.
template <typename Action, void (Action::*request)()>
std::shared_ptr<BRVBaseAction> start(const std::shared_ptr<MemberActionRecorder>& recorder) {
    auto action = std::make_shared<Action>();
    // Set before the request so the recorder's hook is in place when the request runs. m_delegate
    // is a weak pointer, so the caller must keep the recorder alive until replies arrive.
    action->m_delegate = recorder;
    (action.get()->*request)();
    // Returning the action lets the caller hold it while its reply is pending.
    return action;
}

// The logout the app sends during its start-up token bootstrap.
inline std::shared_ptr<BRVBaseAction> startAppLogout(const std::shared_ptr<MemberActionRecorder>& recorder) {
    auto action = std::make_shared<BRVLogoutAction>();
    // Set before requestLogout. The tests expect this flag to change the endings: an app logout
    // answered with 500 records only fail, and one answered with 403 signs the member out and
    // refreshes the menu.
    action->m_bool_isAppLogout = true;
    action->m_delegate = recorder;
    action->requestLogout();
    return action;
}

// Each constant is one instantiation of start, pairing an action with its request method.
constexpr Starter sendQuestion = start<BRVSendQuestionAction, &BRVSendQuestionAction::requestSendQuestion>;
constexpr Starter login = start<BRVLoginAction, &BRVLoginAction::requestLogin>;
constexpr Starter snsLogin = start<BRVSNSLoginAction, &BRVSNSLoginAction::requestSNSLogin>;
constexpr Starter logout = start<BRVLogoutAction, &BRVLogoutAction::requestLogout>;
constexpr Starter isEmailExisting =
    start<BRVIsEmailExistingActin, &BRVIsEmailExistingActin::requestIsEmailExisting>;
constexpr Starter isPhoneExisting =
    start<BRVIsPhoneExistingAction, &BRVIsPhoneExistingAction::requestIsPhoneExisting>;
constexpr Starter isNicknameExisting =
    start<BRVIsNicknameExistingAction, &BRVIsNicknameExistingAction::requestIsNicknameExisting>;
// Named registerMember because register is a C++ keyword.
constexpr Starter registerMember = start<BRVRegisterAction, &BRVRegisterAction::requestRegister>;
constexpr Starter memberDetail =
    start<BRVGetMemberDetailAction, &BRVGetMemberDetailAction::requestGetMemberDetail>;
constexpr Starter forgetPassword =
    start<BRVForgetPasswordAction, &BRVForgetPasswordAction::requestForgetPassword>;
constexpr Starter updatePhoto = start<BRVUpdatePhotoAction, &BRVUpdatePhotoAction::requestUpdatePhoto>;
constexpr Starter updatePersonalInfo =
    start<BRVUpdatePersonalInfoAction, &BRVUpdatePersonalInfoAction::requestUpdatePersonalInfo>;
constexpr Starter resetPassword =
    start<BRVResetPasswordAction, &BRVResetPasswordAction::requestResetPassword>;
constexpr Starter myQuestions =
    start<BRVGetMyQuestionsAction, &BRVGetMyQuestionsAction::requestGetMyQuestions>;
constexpr Starter notificationNumber =
    start<BRVGetNotificationNumberAction, &BRVGetNotificationNumberAction::requestGetNotificationNumber>;

} // namespace testing_support
