#include "looks/BRVProductInfoViewController.h"
#include "member/BRVLoginViewController.h"
#include "member/BRVMyPersonalInfoViewController.h"
#include "member/BRVMyPointsViewController.h"
#include "member/BRVMyQAViewController.h"
#include "member/BRVPersonalCenterViewController.h"
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/services/ImageViewLoader.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDrops.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "server/data/BRVLookStore.h"
#include "server/status/BRVStatusUtility.h"
#include "app/composition/BRVAppDelegate.h"
#include "app/composition/BRVMenuViewController.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/ScreenChecks.h"
#include "tests/shell/AppTestSupport.h"
#include "tests/support/UiDriver.h"

#include <filesystem>

namespace {

using Faults = std::vector<std::string>;
using Product = BRVProductInfoViewController;

constexpr const char* email = "xiaoya@example.com";
constexpr const char* password = "Lipstick2024";

// The app launched for real against the stand-in: a member logs in, changes the photo from the photo
// library, the nickname and the mobile number, looks at the points, asks about a product and reads the
// answer.
class CentreJourneyTest : public testing_support::IntegrationTest {
protected:
    // Answers come a moment after the question, so that the count of new answers can be seen.
    void configureStandIn(standin::StandInOptions& options) override {
        options.answerDelay = std::chrono::seconds(2);
    }

    void SetUp() override {
        IntegrationTest::SetUp();
        testing_support::prepareAppClasses();
        std::string pattern = (std::filesystem::temp_directory_path() / "centre-journey-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        core::Settings::set("dataDir", (m_folder / "data").string());
        core::Settings::set("cacheDir", (m_folder / "cache").string());
        core::Device::setIdentityFolder(core::Directories::data());
        core::Device::setCachesFolder(core::Directories::cache());
        services::RemoteImageLoader::shared().setCacheFolder(core::Directories::cache() / "images");
        BRVLookStore::shared().setFolder(core::Directories::data());
        std::filesystem::create_directories(m_folder / "library");
        gfx::Image photo(360, 480, std::vector<uint8_t>(360 * 480 * 4, 210));
        ASSERT_TRUE(core::writeFileAtomically(m_folder / "library" / "portrait.jpg", photo.encodeJpeg(0.9)));
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, m_folder / "library");
        ASSERT_EQ(server->state().members.registerMember(email, password, "学妆小雅", "13800138001").status,
                  "Success");
        core::UserDefaults::standard().set("firstLaunch", true);
        core::Application::reset();
        core::Application::setExitHook([](int code) { ADD_FAILURE() << "the app exited with " << code; });
    }

    void TearDown() override {
        EXPECT_TRUE(waitForRequestsToEnd());
        driver.reset();
        app = nullptr;
        core::Application::reset();
        loop().runUntilIdle();
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        testing_support::resetRecordingServices();
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, {});
        BRVLookStore::shared().setFolder({});
        core::Device::setCachesFolder({});
        IntegrationTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    // For what changes in the stand-in alone, with no work for the app's loop: asks again ten times a second.
    static ::testing::AssertionResult pollUntil(std::string_view what, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < replySeconds * 10 && !done(); ++attempt)
            loop().runUntil(done, 0.1);
        if (done())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited " << replySeconds << " s for " << what;
    }

    void launchToHome() {
        ASSERT_TRUE(core::Application::launch("BRVAppDelegate"));
        app = BRVAppDelegate::shared();
        ASSERT_TRUE(
            waitUntil("the interface after the token requests", [this] { return app->window != nullptr; }));
        driver = std::make_unique<testing_support::UiDriver>(ui::Window::keyWindow());
        ASSERT_TRUE(waitForFirstFrame(*app->moviePlayerController));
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

    void tapText(std::string_view text) {
        ASSERT_TRUE(driver->tapText(text)) << text << "\n" << driver->dump();
        driver->advance(1);
    }
    void typeInto(const core::Object& owner, std::string_view outlet, std::string_view text) {
        ASSERT_TRUE(driver->tap(driver->outlet(owner, outlet))) << outlet;
        driver->type(text);
    }
    void openMenu(double settle = 1) {
        auto holder = topScreen()->navigationItem()->leftBarButtonItem()->customView();
        ASSERT_TRUE(driver->tap(holder->subviews().front()));
        driver->advance(settle);
    }
    // A tap on the part of the centre that the open menu leaves uncovered.
    void closeMenu() {
        ui::Point uncovered{300, 300};
        driver->window().sendTouch(ui::TouchPhase::Began, uncovered, loop().uptime());
        driver->window().sendTouch(ui::TouchPhase::Ended, uncovered, loop().uptime());
        driver->advance(1);
        ASSERT_EQ(app->m_viewCtrl_drawer->openSide(), ui::DrawerSide::None);
    }
    void tapBackStrip(ui::ViewController& screen) {
        ASSERT_TRUE(driver->tap(screen.view()->viewWithTag(BRVBaseViewController::backButtonTag)));
        driver->advance(1);
    }
    // Waits for the outcome alert of a request and presses its button.
    void pressOutcome(const std::string& message) {
        ASSERT_TRUE(waitUntil("the outcome's alert", [] { return ui::AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(ui::AlertView::topAlert()->message(), message);
        ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
        driver->advance(1);
    }

    // The login from the menu, which opens the personal centre with the menu over it; the menu closed.
    void logIn() {
        openMenu();
        ASSERT_TRUE(driver->tap(menu()->view()->viewWithTag(BRVMenuViewController::Login)));
        auto login = arriveAt<BRVLoginViewController>();
        ASSERT_TRUE(login);
        typeInto(*login, "m_textField_username", email);
        typeInto(*login, "m_textField_password", password);
        tapText("登录");
        ASSERT_TRUE(waitUntil("the login", [] { return BRVStatusUtility::isUserLogin(); }));
        driver->advance(1);
        closeMenu();
    }
    // The centre's photo button, then the sheet's library button: the picker shows the library.
    std::shared_ptr<ui::ImagePickerController> openLibrary(const core::Object& centre) {
        EXPECT_TRUE(driver->tap(driver->outlet(centre, "m_btn_photo")));
        driver->advance(1);
        tapText("手机相册");
        return std::dynamic_pointer_cast<ui::ImagePickerController>(
            driver->window().rootViewController()->presentedViewController());
    }

    std::shared_ptr<ui::Button> button(const core::Object& owner, std::string_view outlet) const {
        return std::dynamic_pointer_cast<ui::Button>(driver->outlet(owner, outlet));
    }

    // Lets every shown picture arrive, then checks what the window shows.
    void checkScreen(const std::string& name) {
        SCOPED_TRACE(name);
        testing_support::ScreenChecks checks(driver->window());
        EXPECT_TRUE(waitUntil("the pictures of the screen", [&] {
            loop().runUntilIdle();
            return !checks.picturesLoading();
        }));
        EXPECT_EQ(checks.picturesMissing(), Faults{});
        EXPECT_EQ(checks.glyphsMissing(), Faults{});
        EXPECT_EQ(checks.labelsOverflowing(), Faults{});
        EXPECT_EQ(checks.buttonTitlesOverflowing(), Faults{});
        EXPECT_EQ(checks.textsHardToRead(), Faults{});
    }

    std::shared_ptr<BRVAppDelegate> app;
    std::unique_ptr<testing_support::UiDriver> driver;

private:
    std::filesystem::path m_folder;
};

TEST_F(CentreJourneyTest, LogInChangeThePhotoAndTheInformationSeeThePointsAndTheAnswerToAProductQuestion) {
    launchToHome();
    logIn();
    auto centre = arriveAt<BRVPersonalCenterViewController>();
    ASSERT_TRUE(centre);
    checkScreen("personal centre");

    // A photo from the library shows at once, is uploaded a second later and comes back from the stand-in.
    auto picker = openLibrary(*centre);
    ASSERT_TRUE(picker);
    checkScreen("photo library");
    ASSERT_TRUE(driver->tap(picker->view()->viewWithTag(1)));
    driver->advance(1.5);
    auto photo = button(*centre, "m_btn_photo");
    EXPECT_EQ(photo->imageForState(ui::StateNormal)->bitmap->height(), 240);
    auto memberId = BRVStatusUtility::userData()->mid;
    ASSERT_TRUE(pollUntil("the photo at the stand-in", [&] {
        return server->state().members.find(memberId)->imageUrl.starts_with("~/media/members/" +
                                                                            std::to_string(memberId));
    })) << "no photo arrived";
    ASSERT_TRUE(waitUntil("the member with the new photo",
                          [&] { return BRVStatusUtility::userData()->mimageUrl.ends_with(".jpg"); }));

    // The member information: a new nickname and mobile number, saved.
    tapText("个人信息");
    auto info = arriveAt<BRVMyPersonalInfoViewController>();
    ASSERT_TRUE(info);
    checkScreen("personal information");
    typeInto(*info, "m_textField_nickname", "小雅爱化妆");
    typeInto(*info, "m_textField_mobile", "13900139001");
    tapText("保存");
    pressOutcome("保存成功");
    auto stored = server->state().members.find(memberId);
    EXPECT_EQ(stored->nickname, "小雅爱化妆");
    EXPECT_EQ(stored->phone, "13900139001");
    tapBackStrip(*info);

    // Back in the centre: the new nickname, and the uploaded photo served back behind the button.
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(driver->outlet(*centre, "m_label_name"))->text(),
              "小雅爱化妆");
    ASSERT_TRUE(waitUntil("the uploaded photo from the stand-in", [&] {
        auto shown = photo->backgroundImageForState(ui::StateNormal);
        return shown && shown->bitmap && shown->bitmap->width() == 180 && shown->bitmap->height() == 240;
    }));
    checkScreen("personal centre with the new photo");

    // My points.
    tapText("我的积分");
    auto points = arriveAt<BRVMyPointsViewController>();
    ASSERT_TRUE(points);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(driver->outlet(*points, "m_label_myPoint"))->text(),
              "100");
    checkScreen("points");
    tapBackStrip(*points);

    // A question about a product: the scan screen reads the product's code card dropped onto the window, and
    // the product's question panel sends it. Its answer comes a moment later.
    openMenu();
    ASSERT_TRUE(driver->tap(menu()->view()->viewWithTag(BRVMenuViewController::Scan)));
    driver->advance(1);
    const char* source = std::getenv("BRV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(
        ui::FileDrops::deliver(std::filesystem::path(source) / "resources/demo/barcodes/6901234501049.png"));
    ASSERT_TRUE(waitUntil("the product of the card",
                          [&] { return std::dynamic_pointer_cast<Product>(topScreen()) != nullptr; }));
    auto product = arriveAt<Product>();
    ASSERT_TRUE(product);
    // The member asks once the product's name shows on its back strip.
    auto nameStrip = std::dynamic_pointer_cast<ui::Button>(
        product->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    ASSERT_TRUE(nameStrip);
    ASSERT_TRUE(waitUntil("the product's details", [&] { return !nameStrip->currentTitle().empty(); }));
    ASSERT_TRUE(driver->tap(product->view()->viewWithTag(Product::QuestionButton)));
    driver->advance(Product::flipSeconds + 0.1);
    typeInto(*product, "m_textField", "这款蜜粉适合油性皮肤吗？");
    tapText("提交");
    pressOutcome("您已成功提交问题");
    ASSERT_TRUE(pollUntil("the answer", [&] {
        return server->state().members.unreadAnswers(memberId, standin::ServiceState::now()) == 1;
    }));

    // The menu fetches the count of new answers; the centre it opens shows it too.
    openMenu();
    auto menuBadge = button(*menu(), "m_btn_notificationNumber");
    ASSERT_TRUE(waitUntil("the menu's count of new answers", [&] { return !menuBadge->isHidden(); }));
    EXPECT_EQ(menuBadge->currentTitle(), "1");
    ASSERT_TRUE(driver->tap(menu()->view()->viewWithTag(BRVMenuViewController::PersonalCentre)));
    centre = arriveAt<BRVPersonalCenterViewController>();
    ASSERT_TRUE(centre);
    auto badge = button(*centre, "m_btn_notificationNumber");
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->currentTitle(), "1");

    // My questions shows the answer; back in the centre the badge is gone.
    tapText("我的问题");
    auto questions = arriveAt<BRVMyQAViewController>();
    ASSERT_TRUE(questions);
    ASSERT_TRUE(waitUntil("the count of new answers cleared", [] {
        return BRVDataInterface::commonParam("NotificationNumber").intValue() == 0;
    }));
    auto table = std::dynamic_pointer_cast<ui::TableView>(driver->outlet(*questions, "m_tableView"));
    ASSERT_TRUE(waitUntil("the question in the list", [&] { return table->numberOfRows(0) == 1; }));
    auto answered = table->cellForRow({0, 0});
    ASSERT_TRUE(answered);
    for (const char* shown : {"这款蜜粉适合油性皮肤吗？", "妆艺校长", "丝柔定妆蜜粉"}) {
        auto label = driver->viewWithText(shown);
        EXPECT_TRUE(label && label->isDescendantOf(*answered)) << shown;
    }
    checkScreen("my questions answered");
    tapBackStrip(*questions);
    EXPECT_TRUE(badge->isHidden());
}

TEST_F(CentreJourneyTest, APhotoPickedJustBeforeTheCentreGoesReachesTheService) {
    launchToHome();
    logIn();
    auto centre = arriveAt<BRVPersonalCenterViewController>();
    ASSERT_TRUE(centre);
    auto memberId = BRVStatusUtility::userData()->mid;
    auto photoAtTheService = [&] { return server->state().members.find(memberId)->imageUrl; };
    const auto firstPhoto = photoAtTheService();

    // The photo is picked, and within its second the menu opens 每日新妆 in the centre's place.
    auto picker = openLibrary(*centre);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(driver->tap(picker->view()->viewWithTag(1)));
    picker.reset();
    std::weak_ptr<BRVPersonalCenterViewController> leftCentre = centre;
    centre.reset();
    driver->advance(0.36);
    openMenu(0.36);
    ASSERT_TRUE(driver->tap(menu()->view()->viewWithTag(BRVMenuViewController::Home)));
    driver->advance(0.2);
    ASSERT_TRUE(leftCentre.expired()) << "the centre is still there: " << driver->dump();
    driver->advance(1);
    ASSERT_TRUE(waitUntil("the photo at the stand-in", [&] { return photoAtTheService() != firstPhoto; }));
    const auto secondPhoto = photoAtTheService();
    ASSERT_TRUE(waitUntil("the member with the new photo",
                          [&] { return BRVStatusUtility::userData()->mimageUrl == secondPhoto; }));

    // The next centre shows the new photo, served back by the stand-in.
    openMenu();
    ASSERT_TRUE(driver->tap(menu()->view()->viewWithTag(BRVMenuViewController::PersonalCentre)));
    centre = arriveAt<BRVPersonalCenterViewController>();
    ASSERT_TRUE(centre);
    auto photo = button(*centre, "m_btn_photo");
    ASSERT_TRUE(waitUntil("the new photo from the stand-in", [&] {
        loop().runUntilIdle();
        auto shown = photo->backgroundImageForState(ui::StateNormal);
        return shown && shown->bitmap && shown->bitmap->height() == 240;
    }));
}

} // namespace
