/*
 * Implements the delegates of all member actions on one object, so tests can start any of them
 * against scripted replies and read back a transcript. Every request hook returns the shared
 * `parameters`. Each result callback goes through note() into `calls`: successes that carry a
 * member are reduced to its id by noteMember(), and the question list is counted in the line and
 * kept in `questions`. Below the recorder, one named start per action pairs the action type with
 * its request method, so a test can pick an action by name.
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
#include "tests/support/ReplyScenarios.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The member screens' side of every member action: every hook gives `parameters`; each callback is one
// line of `calls` ("success" with the member's id or the number of questions, "fail", "noNet", "noLogin"),
// and the questions that arrived are kept.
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
    // Setting `parameters` once is enough for whichever action runs next, because every request
    // hook returns the same dictionary.
    core::Dictionary onRequestSendQuestionAction() override { return parameters; }
    void onResponseSendQuestionSuccess() override { note("success"); }
    void onResponseSendQuestionFail() override { note("fail"); }
    void onResponseSendQuestionNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestLoginAction() override { return parameters; }
    // Login, register, member detail and photo update all hand over a member and are recorded
    // alike, so their success lines differ only by the member's id.
    void onResponseLoginSuccess(const std::shared_ptr<BRVMemberData>& member) override { noteMember(member); }
    void onResponseLoginFail() override { note("fail"); }
    void onResponseLoginNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestSNSLoginAction() override { return parameters; }
    // SNS login passes the raw reply rather than a member, so the id is read from its "ID" key and
    // printed through description().
    void onResponseSNSLoginSuccess(const core::Dictionary& reply) override {
        note("success " + reply["ID"].description());
    }
    void onResponseSNSLoginFail() override { note("fail"); }
    void onResponseSNSLoginNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestLogoutAction() override { return parameters; }
    void onResponseLogoutSuccess() override { note("success"); }
    void onResponseLogoutFail() override { note("fail"); }
    void onResponseLogoutNoNetFail() override { note("noNet"); }
    // Logout has a fourth outcome, for when no one is logged in, recorded as "noLogin".
    void onResponseLogoutNoLoginFail() override { note("noLogin"); }

    // The three existence checks have only their no-network callback written here, so "noNet" is
    // the only line they add to `calls`.
    core::Dictionary onRequestIsEmailExistingAction() override { return parameters; }
    void onResponseIsEmailExistingNoNetFail() override { note("noNet"); }
    core::Dictionary onRequestIsPhoneExistingAction() override { return parameters; }
    void onResponseIsPhoneExistingNoNetFail() override { note("noNet"); }
    core::Dictionary onRequestIsNicknameExistingAction() override { return parameters; }
    void onResponseIsNicknameExistingNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestRegisterAction() override { return parameters; }
    void onResponseRegisterSuccess(const std::shared_ptr<BRVMemberData>& member) override {
        noteMember(member);
    }
    void onResponseRegisterFail() override { note("fail"); }
    void onResponseRegisterNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestGetMemberDetailAction() override { return parameters; }
    void onResponseGetMemberDetailSuccess(const std::shared_ptr<BRVMemberData>& member) override {
        noteMember(member);
    }
    void onResponseGetMemberDetailFail() override { note("fail"); }
    void onResponseGetMemberDetailNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestForgetPasswordAction() override { return parameters; }
    void onResponseForgetPasswordSuccess() override { note("success"); }
    void onResponseForgetPasswordFail() override { note("fail"); }
    void onResponseForgetPasswordNoNetFail() override { note("noNet"); }

    // Photo update also returns the member, so a test can check whose record came back after the
    // upload.
    core::Dictionary onRequestUpdatePhotoAction() override { return parameters; }
    void onResponseUpdatePhotoSuccess(const std::shared_ptr<BRVMemberData>& member) override {
        noteMember(member);
    }
    void onResponseUpdatePhotoFail() override { note("fail"); }
    void onResponseUpdatePhotoNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestUpdatePersonalInfoAction() override { return parameters; }
    void onResponseUpdatePersonalInfoSuccess() override { note("success"); }
    void onResponseUpdatePersonalInfoFail() override { note("fail"); }
    void onResponseUpdatePersonalInfoNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestResetPasswordAction() override { return parameters; }
    void onResponseResetPasswordSuccess() override { note("success"); }
    void onResponseResetPasswordFail() override { note("fail"); }
    void onResponseResetPasswordNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestGetMyQuestionsAction() override { return parameters; }
    void onResponseGetMyQuestionsSuccess(const std::vector<std::shared_ptr<BRVMessageData>>& list) override {
        // The list is kept before the line is written; three questions give "success 3", and an
        // empty list gives "success 0".
        questions = list;
        note("success " + std::to_string(list.size()));
    }
    void onResponseGetMyQuestionsFail() override { note("fail"); }
    void onResponseGetMyQuestionsNoNetFail() override { note("noNet"); }

    core::Dictionary onRequestGetNotificationNumberAction() override { return parameters; }
    // No count reaches this callback, so the notification-number success is a plain "success".
    void onResponseGetNotificationNumberSuccess() override { note("success"); }
    void onResponseGetNotificationNumberFail() override { note("fail"); }
    void onResponseGetNotificationNumberNoNetFail() override { note("noNet"); }

    // Taking the string by value and moving it in lets callers pass freshly built lines without an
    // extra copy.
    void note(std::string call) { calls.push_back(std::move(call)); }
    void noteMember(const std::shared_ptr<BRVMemberData>& member) {
        // A member with mid 42 gives "success 42".
        note("success " + std::to_string(member->mid));
    }

    // Nothing here clears `calls`, so a test that starts several actions sees one growing list in
    // the order the callbacks ran.
    core::Dictionary parameters;
    std::vector<std::string> calls;
    // Holds only the latest question list; each successful fetch replaces it.
    std::vector<std::shared_ptr<BRVMessageData>> questions;
};

// The member actions started for the recorder.
using MemberStart = Start<MemberActionRecorder>;
// Each constant pairs one action type with the member function that starts its request.
inline const MemberStart sendQuestion =
    starting<BRVSendQuestionAction>(&BRVSendQuestionAction::requestSendQuestion);
inline const MemberStart login = starting<BRVLoginAction>(&BRVLoginAction::requestLogin);
inline const MemberStart snsLogin = starting<BRVSNSLoginAction>(&BRVSNSLoginAction::requestSNSLogin);
inline const MemberStart logout = starting<BRVLogoutAction>(&BRVLogoutAction::requestLogout);
// The logout the app sends during its start-up token bootstrap.
inline const MemberStart appLogout = starting<BRVLogoutAction>([](BRVLogoutAction& action) {
    // The lambda form lets a start set fields on the action first: here the app-logout flag is
    // raised before requestLogout, which the plain logout start leaves untouched.
    action.m_bool_isAppLogout = true;
    action.requestLogout();
});
inline const MemberStart isEmailExisting =
    starting<BRVIsEmailExistingActin>(&BRVIsEmailExistingActin::requestIsEmailExisting);
inline const MemberStart isPhoneExisting =
    starting<BRVIsPhoneExistingAction>(&BRVIsPhoneExistingAction::requestIsPhoneExisting);
inline const MemberStart isNicknameExisting =
    starting<BRVIsNicknameExistingAction>(&BRVIsNicknameExistingAction::requestIsNicknameExisting);
// Named registerMember because register is a reserved word in C++.
inline const MemberStart registerMember = starting<BRVRegisterAction>(&BRVRegisterAction::requestRegister);
inline const MemberStart memberDetail =
    starting<BRVGetMemberDetailAction>(&BRVGetMemberDetailAction::requestGetMemberDetail);
inline const MemberStart forgetPassword =
    starting<BRVForgetPasswordAction>(&BRVForgetPasswordAction::requestForgetPassword);
inline const MemberStart updatePhoto =
    starting<BRVUpdatePhotoAction>(&BRVUpdatePhotoAction::requestUpdatePhoto);
inline const MemberStart updatePersonalInfo =
    starting<BRVUpdatePersonalInfoAction>(&BRVUpdatePersonalInfoAction::requestUpdatePersonalInfo);
inline const MemberStart resetPassword =
    starting<BRVResetPasswordAction>(&BRVResetPasswordAction::requestResetPassword);
// The questions start leads to the success callback that fills `questions`; the
// notification-number start leads to one that records only "success".
inline const MemberStart myQuestions =
    starting<BRVGetMyQuestionsAction>(&BRVGetMyQuestionsAction::requestGetMyQuestions);
inline const MemberStart notificationNumber =
    starting<BRVGetNotificationNumberAction>(&BRVGetNotificationNumberAction::requestGetNotificationNumber);

} // namespace testing_support
