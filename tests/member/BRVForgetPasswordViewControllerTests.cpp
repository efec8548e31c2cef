/*
 * Drives the forgotten-password screen through the member fixture's fake transport. One table of
 * address inputs checks, in order, the alerts for a blank address, a malformed address and a valid
 * one, and that only the valid, trimmed address reaches the server. Server statuses 404 and 500
 * are then mapped to their own alerts, and the screen stays on top in both cases.
 */
#include "member/BRVForgetPasswordViewController.h"
#include "tests/member/MemberScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using member_testing::MemberScreenTest;
using testing_support::reply;
using Query = std::map<std::string, std::string>;

class ForgetPasswordTest : public MemberScreenTest {};

TEST_F(ForgetPasswordTest, TheForgottenPasswordFormChecksAndSendsTheTrimmedAddress) {
    // Set before the loop so that the third row's submission is answered with success.
    transport->respond("/ForgetPassword", reply(200, "true"));
    auto screen = open<BRVForgetPasswordViewController>(
        {make<BRVForgetPasswordViewController>("BRVForgetPasswordViewController")});
    const std::vector<std::pair<std::string, std::string>> checks = {
        {"  ", "温馨提示/请输入邮箱/确定"},
        {"ann@", "温馨提示/请输入正确的邮箱地址/确定"},
        {" ann@example.com ", "提示/成功提交，请注意查收邮件/确定"},
    };
    for (const auto& [email, shown] : checks) {
        SCOPED_TRACE(email);
        fill(*screen, "m_textField_email", email);
        tap("提交");
        EXPECT_EQ(alert(), shown);
        dismissAlert();
    }
    // The first two rows were refused on the device, so exactly one request went out, from the
    // third row.
    auto sent = requestsTo("/ForgetPassword");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(fieldsOf(sent[0].body), (Query{{"emailAddress", "ann@example.com"}, {"token", "t0k"}}));

    // The field still holds the valid address from the last row, so each tap sends it again and
    // gets the status served just before.
    for (auto [status, shown] : {std::pair{404, "提示/您所输入的Email不存在，请重新输入/确定"},
                                 {500, "温馨提示/网络连接异常，请稍后再试/确定"}}) {
        transport->respond("/ForgetPassword", reply(status, ""));
        tap("提交");
        EXPECT_EQ(alert(), shown);
        dismissAlert();
        EXPECT_EQ(topScreen(), screen);
    }
}

} // namespace
