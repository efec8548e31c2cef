#include "app/composition/BRVMenuViewController.h"
#include "member/BRVLoginViewController.h"
#include "member/BRVModifyPasswordViewController.h"
#include "member/BRVRegisterViewController.h"
#include "member/OauthUtility.h"
#include "platform/services/social/RenrenClient.h"
#include "platform/ui/TextField.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"
#include "tests/integration/SocialJourneyFixture.h"

namespace {

constexpr const char* email = "lin@example.com";
constexpr const char* nickname = "琳琳学化妆";
constexpr const char* firstPassword = "Lipstick2024";
constexpr const char* secondPassword = "Blusher2025";

// A member goes through registration, logout, password login, password change and the two weibo
// sign-ins, each by touch and keys, against the stand-in.
class MemberJourneyTest : public testing_support::SocialJourneyTest {
protected:
    void TearDown() override {
        auto logged = log();
        for (const char* password : {firstPassword, secondPassword})
            EXPECT_EQ(logged.find(password), std::string::npos) << "a password was logged";
        SocialJourneyTest::TearDown();
    }

    // Every service request the app logged as sent has logged its answer.
    bool requestsAnswered() {
        auto logged = log();
        auto count = [&](std::string_view text) {
            size_t found = 0;
            for (auto at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1))
                ++found;
            return found;
        };
        return count("request http") == count("request-responseStatusCode");
    }

    // After a sign-in the menu opens with the member's panel showing the nickname, over the personal centre
    // that has loaded the member's detail, as the member sees it before going on.
    void expectMemberPanel(const std::string& shown) {
        // A network's sign-in goes through its page's processes first (the taps, the form sent).
        ASSERT_TRUE(waitUntil(
            "the sign-in", [] { return BRVStatusUtility::isUserLogin(); },
            testing_support::SignInPage::pageSeconds));
        ASSERT_TRUE(waitUntil("the personal centre's requests", [this] { return requestsAnswered(); }));
        driver->advance(1);
        EXPECT_EQ(app->m_viewCtrl_drawer()->openSide(), ui::DrawerSide::Left);
        EXPECT_FALSE(driver->outlet(*menu(), "m_view_userHasLogin")->isHidden());
        auto label = driver->viewWithText(shown);
        EXPECT_TRUE(label && label->isDescendantOf(*driver->outlet(*menu(), "m_view_userHasLogin")))
            << driver->dump();
    }

    void logOutFromTheMenu() {
        ASSERT_EQ(app->m_viewCtrl_drawer()->openSide(), ui::DrawerSide::Left);
        ASSERT_TRUE(driver->tap(driver->outlet(*menu(), "logoutBtn")));
        pressOutcome("登出成功");
        EXPECT_FALSE(BRVStatusUtility::isUserLogin());
        EXPECT_EQ(top()->className(), "BRVNewCosmeticViewController");
    }

    std::shared_ptr<BRVLoginViewController> openLoginFromTheMenu() {
        openMenu();
        EXPECT_FALSE(driver->outlet(*menu(), "m_view_userNotLogin")->isHidden());
        tapMenuEntry(BRVMenuViewController::Login);
        return arriveAt<BRVLoginViewController>();
    }

    // Presses the social button and signs in on the network's page; the authorization view (Renren's
    // login page) catches the stand-in's redirect.
    void signInWith(int button, const std::string& shownName) {
        auto login = openLoginFromTheMenu();
        ASSERT_TRUE(login);
        ASSERT_TRUE(driver->tap(login->view()->viewWithTag(button)));
        signInOnThePage(button == BRVLoginViewController::Sina      ? standin::Network::Sina
                        : button == BRVLoginViewController::Tencent ? standin::Network::Tencent
                                                                    : standin::Network::Renren);
        expectMemberPanel(shownName);
        if (button != BRVLoginViewController::Renren) {
            EXPECT_TRUE(OauthUtility::isAuthValid(button == BRVLoginViewController::Sina));
        }
    }
};

TEST_F(MemberJourneyTest, RegisterLogOutLogInChangeThePasswordThenSignInWithEachNetwork) {
    launchToHome();

    // Registration from the menu's register entry.
    openMenu();
    tapMenuEntry(BRVMenuViewController::Registration);
    auto registration = arriveAt<BRVRegisterViewController>();
    ASSERT_TRUE(registration);
    checkScreen("registration");
    typeInto(*registration, "m_textField_email", email);
    typeInto(*registration, "m_textField_password", firstPassword);
    typeInto(*registration, "m_textField_nickname", nickname);
    typeInto(*registration, "m_textField_mobile", "13912345678");
    driver->pressReturn();
    tapOutlet(*registration, "m_btn_policy");
    tapOutlet(*registration, "m_btn_submit");
    expectMemberPanel(nickname);
    logOutFromTheMenu();

    // The password login, typed with a correction.
    auto login = openLoginFromTheMenu();
    ASSERT_TRUE(login);
    checkScreen("login");
    typeInto(*login, "m_textField_username", "lin@example.con");
    driver->window().deleteBackward();
    driver->type("m");
    typeInto(*login, "m_textField_password", firstPassword);
    tapText("登录");
    expectMemberPanel(nickname);

    // The password change, opened by its route until the member information screen opens it.
    closeMenu();
    auto tokenBefore = BRVDataInterface::commonParam("token").description();
    Go2PageUtility::go2ModifyPasswordViewController(top());
    auto change = arriveAt<BRVModifyPasswordViewController>();
    ASSERT_TRUE(change);
    checkScreen("password change");
    typeInto(*change, "m_textField_oldPassword", firstPassword);
    typeInto(*change, "m_textField_newPassword", secondPassword);
    tapText("保存");
    pressOutcome("修改密码成功");
    EXPECT_NE(BRVDataInterface::commonParam("token").description(), tokenBefore);
    EXPECT_TRUE(server->state().members.login(email, secondPassword).has_value());
    EXPECT_EQ(BRVStatusUtility::userData()->mnikename, nickname);
    openMenu();
    logOutFromTheMenu();

    signInWith(BRVLoginViewController::Sina, "小雅爱化妆");
    logOutFromTheMenu();
    EXPECT_FALSE(OauthUtility::authData(true).has_value());
    signInWith(BRVLoginViewController::Tencent, "美美学化妆");
    logOutFromTheMenu();
    signInWith(BRVLoginViewController::Renren, "人人小雅");
    EXPECT_TRUE(services::RenrenClient::shared().isLoggedIn());
}

} // namespace
