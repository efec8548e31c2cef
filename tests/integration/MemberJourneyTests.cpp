#include "member/BRVLoginViewController.h"
#include "member/BRVModifyPasswordViewController.h"
#include "member/BRVRegisterViewController.h"
#include "member/OauthUtility.h"
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/net/TlsTrust.h"
#include "platform/services/ImageViewLoader.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "server/data/BRVLookStore.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"
#include "shell/composition/BRVAppDelegate.h"
#include "shell/composition/BRVMenuViewController.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/ScreenChecks.h"
#include "tests/shell/AppTestSupport.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <mutex>

namespace {

using Faults = std::vector<std::string>;

constexpr double replyLimitSeconds = 30;
constexpr const char* sinaAppKey = "2948617350";
constexpr const char* tencentAppKey = "801375264";
constexpr const char* email = "lin@example.com";
constexpr const char* nickname = "琳琳学化妆";
constexpr const char* firstPassword = "Lipstick2024";
constexpr const char* secondPassword = "Blusher2025";

// The app launched for real against the stand-in, which also plays the social networks over HTTPS; a member
// goes through registration, logout, password login, password change and the two weibo sign-ins.
class MemberJourneyTest : public testing_support::IntegrationTest {
protected:
    void configureStandIn(standin::StandInOptions& options) override {
        options.socialPorts = {0};
        options.socialKeys = {sinaAppKey, tencentAppKey, "9f2c7e41b8d35a06c1e94f7b2d8a063e",
                              "e71b4d9a2c06f83e5b1d7a94c2e60f8b"};
    }

    void SetUp() override {
        IntegrationTest::SetUp();
        testing_support::prepareAppClasses();
        std::string pattern = (std::filesystem::temp_directory_path() / "member-journey-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        core::Settings::set("dataDir", (m_folder / "data").string());
        core::Settings::set("cacheDir", (m_folder / "cache").string());
        core::Device::setIdentityFolder(core::Directories::data());
        core::Device::setCachesFolder(core::Directories::cache());
        services::RemoteImageLoader::shared().setCacheFolder(core::Directories::cache() / "images");
        BRVLookStore::shared().setFolder(core::Directories::data());
        ASSERT_TRUE(core::writeFileAtomically(m_folder / "authority.pem", server->certificateAuthorityPem()));
        ASSERT_TRUE(net::TlsTrust::addCertificateFile(m_folder / "authority.pem"));
        auto socialHost = "127.0.0.1:" + std::to_string(server->socialPorts().at(0));
        for (const char* key : {"sinaWeiboApiHost", "tencentWeiboOpenHost", "renrenApiHost"})
            core::Settings::set(key, socialHost);
        core::Settings::set("sinaWeiboAppKey", sinaAppKey);
        core::Settings::set("tencentWeiboAppKey", tencentAppKey);
        core::Settings::set("clientAddress", "192.168.1.100");
        core::UserDefaults::standard().set("firstLaunch", true);
        core::Application::reset();
        core::Application::setExitHook([](int code) { ADD_FAILURE() << "the app exited with " << code; });
        core::Log::setSink([this](std::string_view line) {
            std::lock_guard lock(m_logMutex);
            m_log += std::string(line) + "\n";
        });
    }

    void TearDown() override {
        EXPECT_TRUE(waitForRequestsToEnd());
        driver.reset();
        app = nullptr;
        core::Application::reset();
        loop().runUntilIdle();
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        core::Log::setSink({});
        for (const char* password : {firstPassword, secondPassword})
            EXPECT_EQ(m_log.find(password), std::string::npos) << "a password was logged";
        testing_support::resetRecordingServices();
        BRVLookStore::shared().setFolder({});
        net::TlsTrust::reset();
        IntegrationTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    bool waitUntil(const std::function<bool()>& done) { return loop().runUntil(done, replyLimitSeconds); }

    void launchToHome() {
        ASSERT_TRUE(core::Application::launch("BRVAppDelegate"));
        app = BRVAppDelegate::shared();
        ASSERT_TRUE(waitUntil([this] { return app->window != nullptr; }));
        driver = std::make_unique<testing_support::UiDriver>(ui::Window::keyWindow());
        driver->advance(3.5);
        ASSERT_EQ(app->videoHolderView, nullptr);
    }

    std::shared_ptr<ui::ViewController> topScreen() const {
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(
            app->m_viewCtrl_drawer->centerViewController());
        return stack ? stack->topViewController() : nullptr;
    }
    template <typename Screen>
    std::shared_ptr<Screen> arriveAt() {
        driver->advance(1);
        auto screen = std::dynamic_pointer_cast<Screen>(topScreen());
        EXPECT_NE(screen, nullptr) << driver->dump();
        return screen;
    }
    std::shared_ptr<BRVMenuViewController> menu() const {
        return std::dynamic_pointer_cast<BRVMenuViewController>(
            app->m_viewCtrl_drawer->leftDrawerViewController());
    }

    // The bar's menu button of the screen on top.
    void openMenu() {
        auto holder = topScreen()->navigationItem()->leftBarButtonItem()->customView();
        ASSERT_TRUE(driver->tap(holder->subviews().front()));
        driver->advance(1);
        ASSERT_EQ(app->m_viewCtrl_drawer->openSide(), ui::DrawerSide::Left);
    }
    // A tap on the part of the centre that the open menu leaves uncovered.
    void closeMenu() {
        ui::Point uncovered{300, 300};
        driver->window().sendTouch(ui::TouchPhase::Began, uncovered, loop().uptime());
        driver->window().sendTouch(ui::TouchPhase::Ended, uncovered, loop().uptime());
        driver->advance(1);
        ASSERT_EQ(app->m_viewCtrl_drawer->openSide(), ui::DrawerSide::None);
    }
    void tapMenuEntry(int tag) {
        ASSERT_TRUE(driver->tap(menu()->view()->viewWithTag(tag)));
        driver->advance(1);
    }

    void tapOutlet(const core::Object& owner, std::string_view outlet) {
        ASSERT_TRUE(driver->tap(driver->outlet(owner, outlet))) << outlet << "\n" << driver->dump();
    }
    void typeInto(const core::Object& owner, std::string_view outlet, std::string_view text) {
        tapOutlet(owner, outlet);
        driver->type(text);
    }
    void tapText(std::string_view text) {
        ASSERT_TRUE(driver->tapText(text)) << text << "\n" << driver->dump();
    }

    // Waits for the outcome alert of a request, presses its button, and lets the screen change.
    void pressOutcome(const std::string& message) {
        ASSERT_TRUE(waitUntil([] { return ui::AlertView::topAlert() != nullptr; })) << "no alert";
        EXPECT_EQ(ui::AlertView::topAlert()->message(), message);
        ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
        driver->advance(1);
    }

    // After a sign-in the menu opens with the member's panel showing the nickname.
    void expectMemberPanel(const std::string& shown) {
        ASSERT_TRUE(waitUntil([] { return BRVStatusUtility::isUserLogin(); })) << "not signed in";
        driver->advance(1);
        EXPECT_EQ(app->m_viewCtrl_drawer->openSide(), ui::DrawerSide::Left);
        EXPECT_FALSE(menu()->m_view_userHasLogin->isHidden());
        auto label = driver->viewWithText(shown);
        EXPECT_TRUE(label && label->isDescendantOf(*menu()->m_view_userHasLogin)) << driver->dump();
    }

    void logOutFromTheMenu() {
        ASSERT_EQ(app->m_viewCtrl_drawer->openSide(), ui::DrawerSide::Left);
        ASSERT_TRUE(driver->tap(menu()->logoutBtn));
        pressOutcome("登出成功");
        EXPECT_FALSE(BRVStatusUtility::isUserLogin());
        EXPECT_EQ(topScreen()->className(), "BRVNewCosmeticViewController");
    }

    std::shared_ptr<BRVLoginViewController> openLoginFromTheMenu() {
        openMenu();
        EXPECT_FALSE(menu()->m_view_userNotLogin->isHidden());
        tapMenuEntry(BRVMenuViewController::Login);
        return arriveAt<BRVLoginViewController>();
    }

    // Presses the social button; the authorization view catches the stand-in's redirect.
    void signInWith(int button, const std::string& shownName) {
        auto login = openLoginFromTheMenu();
        ASSERT_TRUE(login);
        ASSERT_TRUE(driver->tap(login->view()->viewWithTag(button)));
        expectMemberPanel(shownName);
        EXPECT_TRUE(OauthUtility::isAuthValid(button == BRVLoginViewController::Sina));
    }

    void checkScreen(const std::string& name) {
        SCOPED_TRACE(name);
        testing_support::ScreenChecks checks(driver->window());
        EXPECT_EQ(checks.glyphsMissing(), Faults{});
        EXPECT_EQ(checks.labelsOverflowing(), Faults{});
        EXPECT_EQ(checks.buttonTitlesOverflowing(), Faults{});
    }

    std::shared_ptr<BRVAppDelegate> app;
    std::unique_ptr<testing_support::UiDriver> driver;

private:
    std::filesystem::path m_folder;
    std::mutex m_logMutex;
    std::string m_log;
};

TEST_F(MemberJourneyTest, RegisterLogOutLogInChangeThePasswordThenSignInWithSinaAndTencent) {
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
    Go2PageUtility::go2ModifyPasswordViewController(topScreen());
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
}

} // namespace
