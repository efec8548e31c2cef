#include "app/composition/BRVAppDelegate.h"
#include "app/composition/BRVMenuViewController.h"
#include "looks/BRVProductInfoViewController.h"
#include "member/BRVLoginViewController.h"
#include "member/BRVMyPersonalInfoViewController.h"
#include "member/BRVMyPointsViewController.h"
#include "member/BRVMyQAViewController.h"
#include "member/BRVPersonalCenterViewController.h"
#include "platform/core/AtomicFile.h"
#include "platform/host/ViewLookup.h"
#include "platform/ui/FileDrops.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TableView.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/integration/LaunchedAppFixture.h"

#include <filesystem>
#include <functional>

namespace {

using Product = BRVProductInfoViewController;

constexpr const char* email = "xiaoya@example.com";
constexpr const char* password = "Lipstick2024";

// The launched app: a member logs in, changes the photo from the photo library, the nickname and the mobile
// number, looks at the points, asks about a product and reads the answer.
class CentreJourneyTest : public testing_support::LaunchedAppTest {
protected:
    // Answers come a moment after the question, so that the count of new answers can be seen.
    void configureStandIn(standin::StandInOptions& options) override {
        options.answerDelay = std::chrono::seconds(2);
    }

    void SetUp() override {
        LaunchedAppTest::SetUp();
        std::filesystem::create_directories(folder() / "library");
        gfx::Image photo(360, 480, std::vector<uint8_t>(360 * 480 * 4, 210));
        ASSERT_TRUE(core::writeFileAtomically(folder() / "library" / "portrait.jpg", photo.encodeJpeg(0.9)));
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, folder() / "library");
        ASSERT_EQ(server->state().members.registerMember(email, password, "学妆小雅", "13800138001").status,
                  "Success");
    }

    void TearDown() override {
        LaunchedAppTest::TearDown();
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, {});
    }

    // For what changes in the stand-in alone, with no work for the app's loop: asks again ten times a second.
    static ::testing::AssertionResult pollUntil(std::string_view what, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < replySeconds * 10 && !done(); ++attempt)
            loop().runUntil(done, 0.1);
        if (done())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited " << replySeconds << " s for " << what;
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
        driver->advance(1);
        return std::dynamic_pointer_cast<ui::ImagePickerController>(
            driver->window().rootViewController()->presentedViewController());
    }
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
    auto photo = outlet<ui::Button>(*centre, "m_btn_photo");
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
    ASSERT_TRUE(waitUntil("the product of the card", [&] { return top<Product>() != nullptr; }));
    auto product = arriveAt<Product>();
    ASSERT_TRUE(product);
    // The member asks once the product's name shows on its back strip.
    auto nameStrip = std::dynamic_pointer_cast<ui::Button>(
        product->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    ASSERT_TRUE(nameStrip);
    ASSERT_TRUE(waitUntil("the product's details", [&] { return !nameStrip->currentTitle().empty(); }));
    ASSERT_TRUE(driver->tap(product->view()->viewWithTag(BRVProductInfoPanels::QuestionButton)));
    driver->advance(BRVProductInfoPanels::flipSeconds + 0.1);
    typeInto(*product, "m_textField", "这款蜜粉适合油性皮肤吗？");
    tapText("提交");
    pressOutcome("您已成功提交问题");
    ASSERT_TRUE(pollUntil("the answer", [&] {
        return server->state().members.unreadAnswers(memberId, standin::ServiceState::now()) == 1;
    }));

    // The menu fetches the count of new answers; the centre it opens shows it too.
    openMenu();
    auto menuBadge = outlet<ui::Button>(*menu(), "m_btn_notificationNumber");
    ASSERT_TRUE(waitUntil("the menu's count of new answers", [&] { return !menuBadge->isHidden(); }));
    EXPECT_EQ(menuBadge->currentTitle(), "1");
    ASSERT_TRUE(driver->tap(menu()->view()->viewWithTag(BRVMenuViewController::PersonalCentre)));
    centre = arriveAt<BRVPersonalCenterViewController>();
    ASSERT_TRUE(centre);
    auto badge = outlet<ui::Button>(*centre, "m_btn_notificationNumber");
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
    tapMenuButton();
    driver->advance(0.36);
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
    auto photo = outlet<ui::Button>(*centre, "m_btn_photo");
    ASSERT_TRUE(waitUntil("the new photo from the stand-in", [&] {
        loop().runUntilIdle();
        auto shown = photo->backgroundImageForState(ui::StateNormal);
        return shown && shown->bitmap && shown->bitmap->height() == 240;
    }));
}

// A photo picked just before the centre's logout is sent first, while the member's token still holds,
// however soon the logout comes: before its second is up, as it is up, or while it is being sent.
TEST_F(CentreJourneyTest, APhotoPickedJustBeforeTheCentresLogoutIsSentFirst) {
    launchToHome();
    for (double delay : {0.36, 0.99, 1.0, 1.2}) {
        SCOPED_TRACE("logout " + std::to_string(delay) + " s after the pick");
        logIn();
        auto centre = arriveAt<BRVPersonalCenterViewController>();
        ASSERT_TRUE(centre);
        auto memberId = BRVStatusUtility::userData()->mid;
        const auto shownPhoto = server->state().members.find(memberId)->imageUrl;
        auto picker = openLibrary(*centre);
        ASSERT_TRUE(picker);
        ASSERT_TRUE(driver->tap(picker->view()->viewWithTag(1)));
        picker.reset();
        driver->advance(delay);
        ASSERT_TRUE(driver->tap(host::ViewLookup::viewShowingText(centre->view(), "退出登录")))
            << driver->dump();
        pressOutcome("登出成功");
        EXPECT_FALSE(BRVStatusUtility::isUserLogin());
        EXPECT_NE(server->state().members.find(memberId)->imageUrl, shownPhoto) << "the photo did not arrive";
    }
}

// A photo picked within a second of the app's end is sent before the app ends.
TEST_F(CentreJourneyTest, APhotoPickedJustBeforeTheAppEndsIsSentBeforeIt) {
    launchToHome();
    logIn();
    auto centre = arriveAt<BRVPersonalCenterViewController>();
    ASSERT_TRUE(centre);
    auto memberId = BRVStatusUtility::userData()->mid;
    const auto shownPhoto = server->state().members.find(memberId)->imageUrl;
    auto picker = openLibrary(*centre);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(driver->tap(picker->view()->viewWithTag(1)));
    picker.reset();
    driver->advance(0.36);

    core::Application::terminate();

    EXPECT_NE(server->state().members.find(memberId)->imageUrl, shownPhoto) << "the photo did not arrive";
}

} // namespace
