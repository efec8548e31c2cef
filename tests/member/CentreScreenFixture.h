#pragma once

#include "member/MemberPhotoUploader.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "platform/graphics/Image.h"
#include "platform/services/images/RemoteImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "server/data/BRVMemberData.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/member/MemberScreenFixture.h"

#include <filesystem>
#include <string>

namespace member_testing {

// The member's own screens, signed in: the caches and the photo library in the test's folder.
class CentreScreenTest : public MemberScreenTest {
protected:
    void SetUp() override {
        MemberScreenTest::SetUp();
        core::Device::setCachesFolder(folder / "caches");
        services::RemoteImageLoader::shared().setCacheFolder(folder / "images");
        std::filesystem::create_directories(folder / "library");
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, folder / "library");
    }
    void TearDown() override {
        // A photo on its way goes and is answered here, so that the next test starts with none.
        if (driver && MemberPhotoUploader::shared().photoOnItsWay())
            driver->advance(MemberPhotoUploader::delaySeconds);
        EXPECT_TRUE(waitUntil("the photo upload to end",
                              [] { return !MemberPhotoUploader::shared().photoOnItsWay(); }));
        ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, {});
        core::Device::setCachesFolder({});
        MemberScreenTest::TearDown();
    }

    // Stores the member as the signed-in one, whom the web service's member detail describes too; an
    // empty e-mail address makes an SNS member.
    void signIn(const std::string& email, const std::string& nickname = "琳琳学妆",
                const std::string& mobile = "13800000001",
                const std::string& imageUrl = "~/media/members/1.png", int points = 120) {
        BRVStatusUtility::removeUserData();
        transport->respond("MobileMemberApi/GetDetail",
                           testing_support::reply(200, memberReply(email, nickname, imageUrl)));
        auto member = std::make_shared<BRVMemberData>();
        member->mid = 7;
        member->memail = email;
        member->mnikename = nickname;
        member->mmoblilePhone = mobile;
        member->mimageUrl = imageUrl;
        member->mmyPoints = points;
        BRVStatusUtility::saveUserData(member);
    }

    // A JPEG of the size, all one colour, in the photo library.
    std::filesystem::path libraryPhoto(const std::string& name, int width, int height, uint8_t shade = 180) {
        gfx::Image image(width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), shade));
        auto path = folder / "library" / name;
        EXPECT_TRUE(core::writeFileAtomically(path, image.encodeJpeg(0.9)));
        return path;
    }

    // The member detail answer the centre asks for at set-up.
    static std::string memberReply(const std::string& email, const std::string& nickname,
                                   const std::string& imageUrl = "~/media/members/1.png") {
        return R"({"ID": 7, "EmailAddress": ")" + email + R"(", "ImageUrl": ")" + imageUrl +
               R"(", "NickName": ")" + nickname + R"(", "PhoneNumber": "13800000001", "MyPoint": 120})";
    }
};

} // namespace member_testing
