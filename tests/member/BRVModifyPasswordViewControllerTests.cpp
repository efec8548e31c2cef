/*
 * Tests the password-change form opened through the member-screen fixture. Each row of the first
 * test fills both fields of one open form and taps 保存. It then compares the alert and the requests
 * made so far to /ResetPassword, and checks the stored token after the run. The second test makes
 * that request time out and checks that the token from sign-in stays.
 */
#include "member/BRVModifyPasswordViewController.h"
#include "server/data/BRVMemberData.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/member/MemberScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using member_testing::MemberScreenTest;
using testing_support::reply;
using Query = std::map<std::string, std::string>;

class ModifyPasswordTest : public MemberScreenTest {
protected:
    std::shared_ptr<BRVModifyPasswordViewController> openForm() {
        return open<BRVModifyPasswordViewController>(
            {make<BRVModifyPasswordViewController>("BRVModifyPasswordViewController")});
    }
};

TEST_F(ModifyPasswordTest, ThePasswordChangeChecksBothFieldsThenSendsTheTrimmedPasswords) {
    // One alert serves both the too-short and the space-containing new password, so the two rows
    // share it.
    const char* format = "温馨提示/新密码不符合规格：最少6位，最多255位，不包含特殊字符/确定";
    struct Case {
        const char* what;
        std::string current, fresh, alert;
        Query sent;
    };
    // The rows run in order on the same form and only the last one is accepted. Its current
    // password "abc" is not length-checked, and the new one, " newpass1 ", is sent trimmed to
    // "newpass1" together with the token held before the change.
    const std::vector<Case> cases = {
        {"both empty", "", "", "温馨提示/旧密码必须填写/确认", {}},
        {"a current password of spaces", "   ", "newpass1", "温馨提示/旧密码必须填写/确认", {}},
        {"no new password", "oldpass1", "", "温馨提示/新密码必须填写/确认", {}},
        {"a short new password", "oldpass1", "abc", format, {}},
        {"a new password with a space", "oldpass1", "new pass1", format, {}},
        {"a short current password is not checked",
         "abc",
         " newpass1 ",
         "提示/修改密码成功/确定",
         {{"newPassword", "newpass1"}, {"currentPassword", "abc"}, {"token", "t0k"}}},
    };
    transport->respond("/ResetPassword", reply(200, R"({"Status":"Success","Token":"\"n3w\""})"));
    auto screen = openForm();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        fill(*screen, "m_textField_oldPassword", row.current);
        fill(*screen, "m_textField_newPassword", row.fresh);
        tap("保存");
        EXPECT_EQ(alert(), row.alert);
        dismissAlert();
        auto sent = requestsTo("/ResetPassword");
        // requestsTo counts every request since the fixture began, so the count stays 0 until the
        // last row and then becomes 1.
        ASSERT_EQ(sent.size(), row.sent.empty() ? 0u : 1u);
        if (!sent.empty()) {
            EXPECT_EQ(fieldsOf(sent[0].body), row.sent);
        }
    }
    EXPECT_EQ(BRVDataInterface::commonParam("token").description(), "n3w");
    // A successful change leaves the form on top rather than leaving it.
    EXPECT_EQ(topScreen(), screen);
}

TEST_F(ModifyPasswordTest, AFailedPasswordChangeIsTold) {
    auto member = std::make_shared<BRVMemberData>();
    member->mid = 7;
    // A member is saved before the form opens, so the failure is reported with a signed-in member
    // in place.
    BRVStatusUtility::saveUserData(member);
    auto screen = openForm();
    transport->failWith("/ResetPassword", net::HttpError::TimedOut);
    fill(*screen, "m_textField_oldPassword", "oldpass1");
    fill(*screen, "m_textField_newPassword", "newpass1");
    tap("保存");
    EXPECT_EQ(alert(), "提示/修改密码失败，请稍后再试/确定");
    // A failed change leaves the token from sign-in, "t0k", untouched.
    EXPECT_EQ(BRVDataInterface::commonParam("token").description(), "t0k");
}

} // namespace
