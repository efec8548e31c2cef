/*
 * Drives the registration screen through the member fixture. Each test opens the screen, sometimes
 * over other screens, fills its four text fields by outlet, sets the terms tick and taps submit.
 * It then checks the alert text, the requests sent to "/Register", and which screen ends on top.
 * SetUp scripts a success reply for every test, so a submit that passes the checks signs the
 * member in unless the transport is told to fail. Form's defaults pass every check, so each case
 * changes only the field under test.
 */
#include "member/BRVLoginViewController.h"
#include "member/BRVRegisterViewController.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/member/MemberScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using member_testing::MemberScreenTest;
using testing_support::reply;
using Query = std::map<std::string, std::string>;

// The scripted success answer; after a submit gets it, BRVStatusUtility reports a logged-in user,
// as the routing test checks.
const std::string registered =
    R"({"Status":"Success","Member":{"ID":9,"EmailAddress":"ann@example.com","NickName":"安妮ann","PhoneNumber":"13800138000"}})";

// Each case's designated initialiser overrides one field and keeps these valid defaults for the
// rest.
struct Form {
    std::string email{"ann@example.com"};
    std::string password{"secret12"};
    std::string nickname{"安妮ann"};
    std::string mobile{"13800138000"};
};

class RegisterScreenTest : public MemberScreenTest {
protected:
    void SetUp() override {
        MemberScreenTest::SetUp();
        // Registered after the base SetUp has made the transport; the failure test replaces it
        // with failWith for "/Register".
        transport->respond("/Register", reply(200, registered));
    }

    std::shared_ptr<BRVRegisterViewController>
    openRegister(std::vector<std::shared_ptr<ui::ViewController>> below = {}) {
        // Builds a fresh registration screen from the class registry and appends it last, so it
        // ends on top; with no screens given, it sits straight over the home screen.
        below.push_back(make<BRVRegisterViewController>("BRVRegisterViewController"));
        return open<BRVRegisterViewController>(std::move(below));
    }

    void tapOutlet(const core::Object& screen, std::string_view outlet) {
        // The outlet name goes into the failure message, and the one-step advance lets the tap's
        // effects run before the next check.
        ASSERT_TRUE(driver->tap(driver->outlet(screen, outlet))) << outlet;
        driver->advance(1);
    }

    void submit(const BRVRegisterViewController& screen, const Form& form) {
        // Each fill clears its field before typing, so values from the previous case never carry
        // over when the same screen is reused.
        fill(screen, "m_textField_email", form.email);
        fill(screen, "m_textField_password", form.password);
        fill(screen, "m_textField_nickname", form.nickname);
        fill(screen, "m_textField_mobile", form.mobile);
        // Ends editing of the last field before the submit button is tapped.
        driver->pressReturn();
        tapOutlet(screen, "m_btn_submit");
    }

    bool ticked(const core::Object& screen) const {
        // Assumes the policy outlet is a Button; the cast would yield null otherwise.
        return std::dynamic_pointer_cast<ui::Button>(driver->outlet(screen, "m_btn_policy"))->isSelected();
    }
};

// The rows run in order on one screen, and each expects exactly the alert of the first check it
// fails. The 257-character e-mail, for example, gets the length alert and not the format one, so
// length is checked first. After every row nothing may have reached "/Register". The padded submit
// at the end must then arrive with each value trimmed.
TEST_F(RegisterScreenTest, TheTenChecksRunInOrderAndTheTrimmedTextsAreSent) {
    const char* nicknameRule = "温馨提示/昵称不符合规格：最少3位，最多32位，必须使用汉字，字母或数字/确定";
    struct Case {
        const char* what;
        Form form;
        bool ticked;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"no e-mail", {.email = "  "}, true, "温馨提示/Email必须填写/确定"},
        {"257 characters before the format",
         {.email = std::string(257, 'a')},
         true,
         "温馨提示/Email不能超过256字/确定"},
        {"not an address", {.email = "ann@"}, true, "温馨提示/Email不符合标准/确定"},
        {"no password", {.password = ""}, true, "温馨提示/密码必须填写/确定"},
        {"a short password",
         {.password = "abc"},
         true,
         "温馨提示/密码不符合规格：最少6位，最多255位，不包含特殊字符/确定"},
        {"a nickname of spaces", {.nickname = "   "}, true, "温馨提示/昵称必须填写/确定"},
        {"a nickname of two", {.nickname = "安妮"}, true, nicknameRule},
        {"a nickname with a space", {.nickname = "安 妮ann"}, true, nicknameRule},
        {"no mobile number", {.mobile = ""}, true, "温馨提示/手机号码必须填写/确定"},
        {"not a mobile number", {.mobile = "12345"}, true, "温馨提示/手机号码不符合标准/确定"},
        {"the terms unticked", {}, false, "温馨提示/请阅读并同意隐私条款/确定"},
    };
    auto screen = openRegister();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // The tick starts clear, so the first row, which wants it on, taps it once; the last row
        // taps it off again.
        if (ticked(*screen) != row.ticked)
            tapOutlet(*screen, "m_btn_policy");
        submit(*screen, row.form);
        EXPECT_EQ(alert(), row.alert);
        dismissAlert();
    }
    EXPECT_TRUE(requestsTo("/Register").empty());

    // The last row left the tick clear, so one tap ticks it before the valid but padded submit.
    tapOutlet(*screen, "m_btn_policy");
    submit(*screen, {" ann@example.com ", " secret12 ", " 安妮ann ", " 13800138000 "});
    auto sent = requestsTo("/Register");
    ASSERT_EQ(sent.size(), 1u);
    // fieldsOf decodes the body into a map, so field order does not matter, but the spaces around
    // every value must be gone.
    EXPECT_EQ(fieldsOf(sent[0].body), (Query{{"nickName", "安妮ann"},
                                             {"password", "secret12"},
                                             {"phoneNumber", "13800138000"},
                                             {"emailAddress", "ann@example.com"},
                                             {"token", "t0k"}}));
}

TEST_F(RegisterScreenTest, TheTickStartsClearAndTwoTapsBringItBack) {
    auto screen = openRegister();
    EXPECT_FALSE(ticked(*screen));
    tapOutlet(*screen, "m_btn_policy");
    EXPECT_TRUE(ticked(*screen));
    tapOutlet(*screen, "m_btn_policy");
    EXPECT_FALSE(ticked(*screen));
}

// The stack starts as home, product, login; the login link pushes registration on top. After
// success it is back to home and product, size 2, and only refreshMenu is called.
TEST_F(RegisterScreenTest, RegistrationReachedFromTheProductThroughLoginReturnsStraightToTheProduct) {
    auto product = std::make_shared<member_testing::ProductInfoScreen>();
    open({product, make<BRVLoginViewController>("BRVLoginViewController")});
    tap("注册新账号");
    auto screen = std::dynamic_pointer_cast<BRVRegisterViewController>(topScreen());
    ASSERT_TRUE(screen);
    tapOutlet(*screen, "m_btn_policy");
    // Clears the recorded link calls so the comparison sees only those made by the submit.
    links->calls.clear();
    submit(*screen, {});
    EXPECT_EQ(topScreen(), product);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(links->calls, std::vector<std::string>{"refreshMenu"});
    EXPECT_TRUE(BRVStatusUtility::isUserLogin());
}

// With only home below, success makes the personal centre the top screen and calls the drawer
// links in exactly this order.
TEST_F(RegisterScreenTest, RegistrationFromTheMenuOpensThePersonalCentreWithTheMenu) {
    auto screen = openRegister();
    tapOutlet(*screen, "m_btn_policy");
    links->calls.clear();
    submit(*screen, {});
    EXPECT_EQ(topScreen()->className(), "BRVPersonalCenterViewController");
    EXPECT_EQ(links->calls, (std::vector<std::string>{"toggleDrawer", "setCentre", "refreshMenu"}));
}

TEST_F(RegisterScreenTest, AFailedRegistrationKeepsTheFormAndTheTermsLinkOpensThePrivacyTerms) {
    auto screen = openRegister();
    tapOutlet(*screen, "m_btn_policy");
    // The timeout replaces the scripted success, so the submit gets an error and must leave the
    // member signed out.
    transport->failWith("/Register", net::HttpError::TimedOut);
    submit(*screen, {});
    EXPECT_EQ(alert(), "提示/注册失败，请稍后再试/确定");
    dismissAlert();
    EXPECT_EQ(topScreen(), screen);
    EXPECT_FALSE(BRVStatusUtility::isUserLogin());

    // The terms link is found by its visible title, and it still works once the failure alert is
    // dismissed.
    tap("《隐私条款》");
    EXPECT_EQ(topScreen()->className(), "BRVPolicyViewController");
}

} // namespace
