/*
 * Tests the personal centre. Most tests cover the member photo: the photo or camera button opens
 * an action sheet, and its library button presents a picker. A picked picture is scaled to a width
 * of 180, shown on the photo button, written to caches/UserPhoto.jpg and uploaded about a second
 * later. The upload goes through the shared MemberPhotoUploader, which replaces a pending photo,
 * queues behind an upload still waiting for its answer and flushes through finishThen on logout.
 * Other tests cover the answer badge, SNS members, the entry buttons and the pixels drawn.
 */
#include "member/BRVPersonalCenterViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Renderer.h"
#include "shell/Go2PageUtility.h"
#include "shell/Routes.h"
#include "tests/member/CentreScreenFixture.h"
#include "tests/support/RecordedEvents.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <optional>
#include <sys/stat.h>

namespace {

using member_testing::CentreScreenTest;
using testing_support::reply;

constexpr const char* uploadPath = "MobileMemberApi/UpdatePhoto";

// My reservations as the router makes it: a plain screen under its registered name that takes the
// reservation.
class MyReservationsStandIn : public testing_support::PlainScreen {
public:
    // Takes the plain screen's layout so the router can show it like any other screen.
    MyReservationsStandIn() { useLayout("PlainScreen"); }
    static constexpr std::string_view name = "BRVMyReservationViewController";
    std::string className() const override { return std::string(name); }
    const EntryProperties& entryProperties() const override {
        static const auto table =
            EntryProperties().property("m_data_reservation", &MyReservationsStandIn::m_data_reservation);
        return table;
    }
    std::shared_ptr<BRVReservationData> m_data_reservation;
};

class PersonalCenterTest : public CentreScreenTest {
protected:
    // Each call navigates to the centre again; the one-second advance lets the transition finish
    // before the top screen is read.
    std::shared_ptr<BRVPersonalCenterViewController> openCentre() {
        Go2PageUtility::go2PersonalCenterViewController(home);
        driver->advance(1);
        auto centre = std::dynamic_pointer_cast<BRVPersonalCenterViewController>(topScreen());
        EXPECT_TRUE(centre) << driver->dump();
        return centre;
    }

    std::shared_ptr<ui::Button> button(const BRVPersonalCenterViewController& centre,
                                       std::string_view outlet) {
        // Null when the outlet is not a button.
        return std::dynamic_pointer_cast<ui::Button>(driver->outlet(centre, outlet));
    }

    // The photo button, then the sheet's library button, each given the time to settle: the picker shows
    // the library.
    std::shared_ptr<ui::ImagePickerController> openLibrary(BRVPersonalCenterViewController& centre,
                                                           double settle = 1) {
        EXPECT_TRUE(driver->tap(driver->outlet(centre, "m_btn_photo")));
        // The settle time is shortened to 0.3 where a test must open the library again while an
        // upload is still pending.
        driver->advance(settle);
        EXPECT_TRUE(driver->tapText("手机相册"));
        driver->advance(settle);
        auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(presented());
        EXPECT_TRUE(picker);
        return picker;
    }

    // What the window's root presents over the app.
    std::shared_ptr<ui::ViewController> presented() const { return drawer->presentedViewController(); }

    // Taps the picker's first picture; the clock does not move.
    void pickFirstPicture(BRVPersonalCenterViewController& centre) {
        auto picker = openLibrary(centre);
        ASSERT_TRUE(picker);
        // Picker pictures carry tags counted from 1, so tag 1 is the first library picture.
        ASSERT_TRUE(driver->tap(picker->view()->viewWithTag(1)));
    }

    // The decoded picture of each photo upload, in order.
    std::vector<gfx::Image> uploadedPhotos() const {
        std::vector<gfx::Image> photos;
        for (const auto& order : requestsTo(uploadPath)) {
            auto text = fieldsOf(order.body)["newPhoto"];
            // Base64 gives three bytes for every four characters, so 8 characters make room for 6
            // bytes.
            std::string bytes(text.size() / 4 * 3, '\0');
            int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                         reinterpret_cast<const unsigned char*>(text.data()),
                                         static_cast<int>(text.size()));
            // A negative result means the text did not decode, and the buffer is then emptied
            // before decoding.
            bytes.resize(length < 0 ? 0 : static_cast<size_t>(length));
            photos.push_back(gfx::Image::decode(bytes));
        }
        return photos;
    }

    std::filesystem::path cachedPhoto() const { return folder / "caches" / "UserPhoto.jpg"; }

    // The action sheet over the window; null when none is up.
    std::shared_ptr<ui::ActionSheet> shownSheet() const {
        // Returns the first action sheet among the window's modal views.
        for (const auto& view : window->modalViews()) {
            if (auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(view))
                return sheet;
        }
        return nullptr;
    }

    // Waits for the picture load of the address to reach the transport, through the loader's worker.
    ::testing::AssertionResult photoRequested(const std::string& url) {
        // Waits because the picture loader makes its request from a worker, not on the test's
        // thread.
        return waitUntil("the photo's load", [&] { return !requestsTo(url).empty(); });
    }
};

// Every shown size has a width of 180 with the height in proportion. 360x480 is halved to 180x240,
// 720x540 is quartered to 180x135, and 90x90 is enlarged to 180x180. The same size is used for the
// button image, the cached file and the upload.
TEST_F(PersonalCenterTest, APickedPhotoIsScaledToTheWidthShownKeptAndUploadedOneSecondLater) {
    struct Case {
        int width, height, shownWidth, shownHeight;
    };
    const Case cases[] = {{360, 480, 180, 240}, {720, 540, 180, 135}, {90, 90, 180, 180}};
    signIn("lin@example.com");
    transport->respond(uploadPath,
                       reply(200, memberReply("lin@example.com", "琳琳学妆", "~/media/members/2.jpg")));
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        libraryPhoto("photo.jpg", row.width, row.height);
        auto uploads = requestsTo(uploadPath).size();
        auto centre = openCentre();
        ASSERT_TRUE(centre);
        pickFirstPicture(*centre);

        auto shown = button(*centre, "m_btn_photo")->imageForState(ui::StateNormal);
        ASSERT_TRUE(shown && shown->bitmap);
        EXPECT_EQ(shown->bitmap->width(), row.shownWidth);
        EXPECT_EQ(shown->bitmap->height(), row.shownHeight);
        auto kept = gfx::Image::fromFile(cachedPhoto());
        EXPECT_EQ(kept.width(), row.shownWidth);
        EXPECT_EQ(kept.height(), row.shownHeight);
        struct stat info {};
        ASSERT_EQ(::stat(cachedPhoto().c_str(), &info), 0);
        // The cached photo is readable and writable by its owner only.
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        // At 0.99 seconds nothing has gone yet; 0.02 seconds later exactly one upload has.
        driver->advance(0.99);
        EXPECT_EQ(requestsTo(uploadPath).size(), uploads);
        driver->advance(0.02);
        ASSERT_EQ(requestsTo(uploadPath).size(), uploads + 1);
        auto sent = uploadedPhotos().back();
        EXPECT_EQ(sent.width(), row.shownWidth);
        EXPECT_EQ(sent.height(), row.shownHeight);
        EXPECT_EQ(presented(), nullptr);
    }
    // The stored member takes its image address from the upload's reply.
    EXPECT_EQ(BRVStatusUtility::userData()->mimageUrl, "~/media/members/2.jpg");
}

// The first pick happens at time 0. Reopening the library with 0.3-second settles puts the second
// pick at 0.6. At 1.2 nothing has gone, so the first photo's upload was dropped, and at 0.99 after
// the second pick nothing has gone either. Only the 720x540 photo, at height 135, is sent, and its
// top pixel byte is above 150, which matches shade 220, not 40.
TEST_F(PersonalCenterTest, ASecondPickWithinTheSecondReplacesThePendingUpload) {
    signIn("lin@example.com");
    libraryPhoto("a-first.jpg", 360, 480, 40);
    libraryPhoto("b-second.jpg", 720, 540, 220);
    auto centre = openCentre();
    ASSERT_TRUE(centre);
    pickFirstPicture(*centre);
    auto picker = openLibrary(*centre, 0.3);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(driver->tap(picker->view()->viewWithTag(2)));
    driver->advance(0.6);
    EXPECT_TRUE(requestsTo(uploadPath).empty());
    driver->advance(0.39);
    EXPECT_TRUE(requestsTo(uploadPath).empty());
    driver->advance(3);
    auto photos = uploadedPhotos();
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].height(), 135);
    EXPECT_GT(photos[0].pixelAt(90, 60) >> 24, 150u);
}

// The held first upload keeps the second photo waiting past its own due time. Only after the first
// is answered is the second sent and held in turn. The last line answers it so nothing stays held
// after the test.
TEST_F(PersonalCenterTest, APhotoThatFallsDueDuringAnUploadIsSentOnceThatUploadIsAnswered) {
    signIn("lin@example.com");
    libraryPhoto("a-first.jpg", 360, 480, 40);
    libraryPhoto("b-second.jpg", 720, 540, 220);
    transport->hold(uploadPath);
    auto centre = openCentre();
    ASSERT_TRUE(centre);
    pickFirstPicture(*centre);
    driver->advance(MemberPhotoUploader::delaySeconds + 0.1);
    ASSERT_EQ(transport->heldRequests().size(), 1u);
    auto picker = openLibrary(*centre, 0.3);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(driver->tap(picker->view()->viewWithTag(2)));
    driver->advance(MemberPhotoUploader::delaySeconds + 0.1);
    EXPECT_EQ(requestsTo(uploadPath).size(), 1u) << "the second photo went before the first was answered";
    transport->answerHeld(0, reply(200, memberReply("lin@example.com", "琳琳学妆")));
    ASSERT_TRUE(waitUntil("the second upload", [&] { return transport->heldRequests().size() == 1; }));
    auto photos = uploadedPhotos();
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos[0].height(), 240);
    EXPECT_EQ(photos[1].height(), 135);
    transport->answerHeld(0, reply(200, memberReply("lin@example.com", "琳琳学妆")));
}

// What a logout runs once the uploader is done: a waiting photo is sent at once and the logout waits for its
// answer, taken or not; with none on its way the logout goes at once.
TEST_F(PersonalCenterTest, ALogoutSendsTheWaitingPhotoFirstAndGoesOnWhateverItsAnswer) {
    struct Case {
        const char* name;
        bool picked;
        int status;
    };
    // The same library photo is used each time; the rows differ in whether it is picked and in the
    // upload's status.
    const Case cases[] = {{"taken", true, 200}, {"refused", true, 500}, {"none picked", false, 200}};
    signIn("lin@example.com");
    libraryPhoto("photo.jpg", 360, 480);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        transport->respond(uploadPath, reply(row.status, memberReply("lin@example.com", "琳琳学妆")));
        auto centre = openCentre();
        ASSERT_TRUE(centre);
        if (row.picked)
            pickFirstPicture(*centre);
        auto uploads = requestsTo(uploadPath).size();
        std::optional<size_t> uploadsAtLogout;
        // The callback stands in for the logout and records how many uploads it saw when it ran.
        MemberPhotoUploader::shared().finishThen([&] { uploadsAtLogout = requestsTo(uploadPath).size(); });
        // With nothing picked the callback runs during finishThen; with a pick it has to wait for
        // the upload's answer.
        EXPECT_EQ(uploadsAtLogout.has_value(), !row.picked) << "the logout did not wait for the photo";
        ASSERT_TRUE(waitUntil("the logout", [&] { return uploadsAtLogout.has_value(); }));
        // The waiting photo is sent exactly once before the logout goes on, whether the reply is
        // 200 or 500.
        EXPECT_EQ(*uploadsAtLogout, uploads + (row.picked ? 1 : 0));
        EXPECT_EQ(MemberPhotoUploader::shared().photoOnItsWay(), nullptr);
        // The photo's own timer falls due afterwards and must not send it a second time.
        driver->advance(MemberPhotoUploader::delaySeconds + 0.1);
        EXPECT_EQ(requestsTo(uploadPath).size(), *uploadsAtLogout) << "the photo went twice";
    }
}

TEST_F(PersonalCenterTest, APictureThatDoesNotDecodeIsRefusedWithAnAlertAndNothingIsUploaded) {
    signIn("lin@example.com");
    // A file that is not a picture, placed in the library as its only entry.
    ASSERT_TRUE(core::writeFileAtomically(folder / "library" / "broken.jpg", "not a picture"));
    auto centre = openCentre();
    ASSERT_TRUE(centre);
    pickFirstPicture(*centre);
    EXPECT_EQ(alert(), "温馨提示/无法读取这张图片，请选择其他图片/确定");
    dismissAlert();
    driver->advance(3);
    EXPECT_TRUE(requestsTo(uploadPath).empty());
    EXPECT_FALSE(std::filesystem::exists(cachedPhoto()));
    // Neither the cache file nor the button image is set for a picture that did not decode.
    EXPECT_FALSE(button(*centre, "m_btn_photo")->imageForState(ui::StateNormal));
}

// The camera button shows the same three-button sheet. 拍照 opens a picker whose source is the photo
// library with editing allowed, and cancelling it leaves nothing presented and nothing uploaded.
TEST_F(PersonalCenterTest, TheSheetOffersTheCameraAndTheLibraryAndTheCameraFallsBackToTheLibrary) {
    signIn("lin@example.com");
    libraryPhoto("photo.jpg", 360, 480);
    auto centre = openCentre();
    ASSERT_TRUE(centre);
    ASSERT_TRUE(driver->tap(driver->outlet(*centre, "m_btn_camera")));
    driver->advance(1);
    auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "请选择你需要的操作");
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "手机相册");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "取消");
    tap("取消");
    EXPECT_EQ(presented(), nullptr);

    ASSERT_TRUE(driver->tap(driver->outlet(*centre, "m_btn_camera")));
    driver->advance(1);
    tap("拍照");
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(presented());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
    EXPECT_TRUE(picker->allowsEditing());
    tap("取消");
    EXPECT_EQ(presented(), nullptr);
    driver->advance(2);
    EXPECT_TRUE(requestsTo(uploadPath).empty());
}

TEST_F(PersonalCenterTest, TheBadgeCountsNewAnswersAndHidesAtZeroOrLess) {
    struct Case {
        core::Value count;
        bool shown;
        const char* title;
    };
    // Minus one, zero and an empty value all hide the badge; only 3 shows it, titled "3".
    const Case cases[] = {{-1, false, ""}, {0, false, ""}, {core::Value(), false, ""}, {3, true, "3"}};
    signIn("lin@example.com");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.count.description());
        BRVDataInterface::setCommonParam("NotificationNumber", row.count);
        auto centre = openCentre();
        ASSERT_TRUE(centre);
        auto badge = button(*centre, "m_btn_notificationNumber");
        EXPECT_EQ(!badge->isHidden(), row.shown);
        // The title is compared only when the badge is shown.
        EXPECT_EQ(row.shown ? badge->currentTitle() : "", row.title);
    }
}

TEST_F(PersonalCenterTest, AnSNSMemberSeesTheNetworksAvatarAndCannotChangeThePhoto) {
    struct Case {
        const char* email;
        const char* imageUrl;
        const char* photoLoaded;
        bool canChangePhoto;
        const char* nameAfterDetail;
    };
    // An email member's relative image address is loaded from the API host, while an SNS member's
    // absolute address is loaded as it is. Only the email member may change the photo, and only
    // the email member's name follows the GetDetail reply to 新名字.
    const Case cases[] = {
        {"lin@example.com", "~/media/members/centre-e.png",
         "http://api.school.test/media/members/centre-e.png", true, "新名字"},
        {"", "https://avatars.sns.test/u/centre-s.jpg", "https://avatars.sns.test/u/centre-s.jpg", false,
         "琳琳学妆"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.photoLoaded);
        signIn(row.email, "琳琳学妆", "13800000001", row.imageUrl);
        transport->respond("MobileMemberApi/GetDetail",
                           reply(200, memberReply(row.email, "新名字", row.imageUrl)));
        auto centre = openCentre();
        ASSERT_TRUE(centre);
        EXPECT_TRUE(photoRequested(row.photoLoaded));

        for (const char* outlet : {"m_btn_photo", "m_btn_camera"})
            EXPECT_EQ(button(*centre, outlet)->isUserInteractionEnabled(), row.canChangePhoto) << outlet;
        // The result is not asserted, since a button that takes no touches may refuse the tap.
        driver->tap(driver->outlet(*centre, "m_btn_photo"));
        driver->advance(1);
        EXPECT_EQ(shownSheet() != nullptr, row.canChangePhoto);
        if (row.canChangePhoto)
            tap("取消");
        EXPECT_EQ(shownText(*centre, "m_label_name"), row.nameAfterDetail);
        // Both kinds of member get the same half-point border on the photo.
        EXPECT_EQ(button(*centre, "m_btn_photo")->layer().borderWidth, 0.5);
    }
}

TEST_F(PersonalCenterTest, TheEntriesOpenPointsQuestionsAndReservationsTheLogoutAndBackReachTheMenu) {
    signIn("lin@example.com");
    transport->respond("MobileMemberApi/GetMyQuestions", reply(200, "[]"));
    struct Case {
        const char* entry;
        const char* event;
        const char* screen;
    };
    const Case cases[] = {
        {"我的积分", "我的积分", "BRVMyPointsViewController"},
        {"我的问题", "我的问题", "BRVMyQAViewController"},
        {"我的预约", "我的预约", "BRVMyReservationViewController"},
    };
    registerScreen<MyReservationsStandIn>({&routes::myReservation});
    for (const auto& row : cases) {
        SCOPED_TRACE(row.entry);
        auto centre = openCentre();
        ASSERT_TRUE(centre);
        // Clears the recorder so only the entry's own two analytics events are compared.
        services::ServiceRecorder::shared().clear();
        tap(row.entry);
        EXPECT_EQ(
            testing_support::recordedAnalyticsEvents(),
            (std::vector<std::string>{std::string("GA:") + row.event, std::string("InMobi:") + row.event}));
        EXPECT_EQ(topScreen()->className(), row.screen);
    }
    auto centre = openCentre();
    ASSERT_TRUE(centre);
    tap("个人信息");
    EXPECT_EQ(topScreen()->className(), "BRVMyPersonalInfoViewController");

    centre = openCentre();
    // Clears the calls so only the logout and the back button's calls are compared: first
    // logOutFromMenu, then toggleDrawer.
    links->calls.clear();
    tap("退出登录");
    ASSERT_TRUE(driver->tap(centre->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
    EXPECT_EQ(links->calls, (std::vector<std::string>{"logOutFromMenu", "toggleDrawer"}));
}

// Opening the centre again deletes the cached photo and sends a second GetDetail. The photo picked
// in the dropped centre is still uploaded, and the new centre shows it at height 240 in the
// meantime.
TEST_F(PersonalCenterTest, EachSetUpForgetsTheCachedPhotoAndAsksForTheMemberAgain) {
    signIn("lin@example.com");
    libraryPhoto("photo.jpg", 360, 480);
    auto centre = openCentre();
    ASSERT_TRUE(centre);
    EXPECT_EQ(requestsTo("MobileMemberApi/GetDetail").size(), 1u);
    pickFirstPicture(*centre);
    ASSERT_TRUE(std::filesystem::exists(cachedPhoto()));
    centre.reset();
    centre = openCentre();
    ASSERT_TRUE(centre);
    EXPECT_FALSE(std::filesystem::exists(cachedPhoto()));
    EXPECT_EQ(requestsTo("MobileMemberApi/GetDetail").size(), 2u);
    // The photo picked in the centre that is gone still goes; the new centre shows it meanwhile.
    auto shown = button(*centre, "m_btn_photo")->imageForState(ui::StateNormal);
    ASSERT_TRUE(shown && shown->bitmap);
    EXPECT_EQ(shown->bitmap->height(), 240);
    driver->advance(2);
    auto photos = uploadedPhotos();
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].height(), 240);
}

// An opaque picture of one grey.
std::string greyPng(int width, int height, uint8_t shade) {
    // Four bytes per pixel, all set to the shade; the loop then sets every fourth byte, starting
    // at index 3, to 255.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), shade);
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        pixels[alpha] = 255;
    return gfx::Image(width, height, std::move(pixels)).encodePng();
}

// The server's photo is a 180x240 grey of 40, while the picked 360x480 photo has shade 200. The
// checks compare the drawn grey at the photo's middle and near its left and right edges.
TEST_F(PersonalCenterTest, APortraitPhotoFillsItsSquareAndTheServersPhotoLeavesNothingOfThePickedOneOver) {
    signIn("lin@example.com");
    transport->respond("media/members/2.png", reply(200, greyPng(180, 240, 40)));
    transport->respond(uploadPath,
                       reply(200, memberReply("lin@example.com", "琳琳学妆", "~/media/members/2.png")));
    libraryPhoto("portrait.jpg", 360, 480, 200);
    auto centre = openCentre();
    ASSERT_TRUE(centre);
    auto photo = button(*centre, "m_btn_photo");
    // The grey at the photo's middle, and at its left and right edges on the middle row.
    auto greys = [&] {
        // Rendering at twice the point size, so point coordinates are doubled to find pixels.
        constexpr double scale = 2;
        auto drawn = ui::Renderer(scale).render(driver->window());
        auto box = photo->convertRectTo(photo->bounds(), nullptr);
        std::vector<int> shades;
        // The edge samples sit 2 points inside the box, so the border is not read.
        for (double x : {box.midX(), box.minX() + 2, box.maxX() - 2})
            shades.push_back(int(drawn.pixelAt(int(x * scale), int(box.midY() * scale)) >> 24));
        return shades;
    };
    auto even = [](const std::vector<int>& shades) {
        // Shades within 3 of the first sample count as one grey.
        return std::ranges::all_of(shades, [&](int shade) { return std::abs(shade - shades[0]) <= 3; });
    };

    pickFirstPicture(*centre);
    // 0.36 seconds lets the picked photo settle on screen while staying under the one-second
    // upload delay.
    driver->advance(0.36);
    auto picked = greys();
    EXPECT_TRUE(even(picked)) << "no bars beside a portrait photo: " << ::testing::PrintToString(picked);
    driver->advance(1);
    ASSERT_EQ(requestsTo(uploadPath).size(), 1u);
    // Waits until the uploader has taken the answer, so returning to the centre finds no photo on
    // its way.
    ASSERT_TRUE(
        waitUntil("the upload's answer", [] { return !MemberPhotoUploader::shared().photoOnItsWay(); }));

    // Back in the centre the member's photo comes from the server, and takes the picked one's place.
    ASSERT_TRUE(driver->tapText("我的积分"));
    driver->advance(0.36);
    ASSERT_TRUE(driver->tap(topScreen()->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
    // Runs the loop while waiting so the loaded server photo is applied to the button.
    ASSERT_TRUE(waitUntil("the member's photo", [&] {
        loop().runUntilIdle();
        return photo->backgroundImageForState(ui::StateNormal).has_value();
    }));
    driver->advance(0.5);
    EXPECT_FALSE(photo->imageForState(ui::StateNormal));
    auto served = greys();
    // The shade moves from about 200 to about 40, more than 50 apart, and the edges match the
    // middle, so no part of the picked photo remains.
    EXPECT_GT(std::abs(served[0] - picked[0]), 50);
    EXPECT_TRUE(even(served)) << "nothing of the picked photo at the edges: "
                              << ::testing::PrintToString(served);
}

// The old photo is an 84x84 picture with every byte 30. The picked 720x360 landscape photo becomes
// 180x90 and must replace it whole.
TEST_F(PersonalCenterTest, APickedPhotoReplacesTheShownOneWhole) {
    signIn("lin@example.com", "琳琳学妆", "13800000001", "~/media/members/before-wide.png");
    transport->respond("media/members/before-wide.png",
                       reply(200, gfx::Image(84, 84, std::vector<uint8_t>(84 * 84 * 4, 30)).encodePng()));
    transport->respond(uploadPath,
                       reply(200, memberReply("lin@example.com", "琳琳学妆", "~/media/members/2.jpg")));
    libraryPhoto("wide.jpg", 720, 360);
    auto centre = openCentre();
    ASSERT_TRUE(centre);
    auto photo = button(*centre, "m_btn_photo");
    ASSERT_TRUE(waitUntil("the member's photo", [&] {
        loop().runUntilIdle();
        return photo->backgroundImageForState(ui::StateNormal).has_value();
    }));

    // A landscape photo takes the old one's place whole: nothing of the old photo stays behind it, also
    // after the centre comes back within the second.
    pickFirstPicture(*centre);
    driver->advance(0.36);
    EXPECT_EQ(photo->imageForState(ui::StateNormal)->bitmap->height(), 90);
    // Picking clears the old background image rather than drawing the new picture over it.
    EXPECT_FALSE(photo->backgroundImageForState(ui::StateNormal));
    ASSERT_TRUE(driver->tapText("我的积分"));
    driver->advance(0.36);
    ASSERT_TRUE(driver->tap(topScreen()->view()->viewWithTag(BRVBaseViewController::backButtonTag)));
    // 0.36 + 0.36 + 0.2 is 0.92 seconds since the pick, still under the upload delay, so no upload
    // has gone.
    driver->advance(0.2);
    ASSERT_EQ(topScreen(), centre);
    EXPECT_TRUE(requestsTo(uploadPath).empty());
    loop().runUntilIdle();
    // Even after the loop settles, the returning centre does not bring the old photo back behind
    // the picked one.
    EXPECT_FALSE(photo->backgroundImageForState(ui::StateNormal));
}

} // namespace
