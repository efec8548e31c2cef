#pragma once

#include "platform/core/MemorySecureStore.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/movie/MoviePlayer.h"
#include "platform/ui/AlertView.h"
#include "server/actions/BRVAuthorizationAction.h"
#include "server/engine/BRVDataInterface.h"
#include "server/engine/BRVDataWorld.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/ShellLinks.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/RecordingShellLinks.h"
#include "tools/stand-in/StandInServer.h"

#include <cstdlib>
#include <httplib.h>
#include <memory>

namespace testing_support {

// The app's actions over real HTTP against the stand-in web service on a free loopback port.
class IntegrationTest : public LoopTest {
protected:
    static constexpr const char* hashConstant = "Itg0123456";

    void SetUp() override {
        LoopTest::SetUp();
        standin::StandInOptions options;
        options.port = 0;
        options.hashConstant = hashConstant;
        const char* source = std::getenv("BRV_SOURCE_DIR");
        options.demoFolder = std::filesystem::path(source ? source : ".") / "resources/demo";
        options.answerDelay = std::chrono::seconds(0);
        configureStandIn(options);
        server = std::make_unique<standin::StandInServer>(options);
        int port = server->start();
        core::Settings::set("webHost", "127.0.0.1:" + std::to_string(port));
        core::Settings::set("hashConstant", hashConstant);
        core::UserDefaults::standard().reset();
        core::SecureStore::setCurrent(std::make_shared<core::MemorySecureStore>());
        ShellLinks::install(links);
    }
    void TearDown() override {
        ShellLinks::install(nullptr);
        ui::AlertView::removeAllVisible();
        clearCommonParams();
        core::Settings::reset();
        core::UserDefaults::standard().reset();
        server->stop();
        LoopTest::TearDown();
    }

    // Forgets the parameters that the requests share, the token among them.
    static void clearCommonParams() {
        for (const char* key : {"token", "MemberID", "NotificationNumber", "deviceToken", "AppDownloadURL"})
            BRVDataInterface::setCommonParam(key, core::Value());
    }

    // Changes the stand-in's options before it starts.
    virtual void configureStandIn(standin::StandInOptions&) {}

    // Waits until the player shows its first frame, from when its clock runs, or has ended.
    static ::testing::AssertionResult waitForFirstFrame(const services::MoviePlayer& player) {
        return waitUntil("the movie's first frame",
                         [&] { return player.isReadyForDisplay() || !player.isPlaying(); });
    }

    // Lets the requests still on their way end, so that none outlives the test with its action.
    ::testing::AssertionResult waitForRequestsToEnd() {
        auto engine = BRVDataWorld::shareData()->httpEngineBRV();
        return waitUntil("the requests on their way to end",
                         [&] { return engine->m_mutArray_request().empty(); });
    }

    // Obtains a device token the way the app does at launch.
    void obtainToken() {
        struct Delegate final : BRVAuthorizationActionDelegate {
            core::Dictionary onRequestAuthorizationDataAction() override {
                auto guid = BRVStatusUtility::getDeviceGUID().value_or("");
                return {{"deviceGUID", guid},
                        {"hashCode", BRVStatusUtility::OneAtATimeHashByGUID(guid)},
                        {"imageDensity", "High"}};
            }
            void onResponseAuthorizationDataSuccess() override {}
            void onResponseAuthorizationDataFail() override {}
        };
        auto delegate = std::make_shared<Delegate>();
        auto action = std::make_shared<BRVAuthorizationAction>();
        action->m_delegate = delegate;
        action->requestAuthorizationData();
    }

    // Registers the member fang@school.cn (password "secret88", nickname 芳芳, mobile 13800138000) through
    // the service's own API; the held token then belongs to that member.
    void registerDemoMember() {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(std::chrono::seconds(static_cast<int>(replySeconds)));
        httplib::Params form{{"token", *BRVDataInterface::commonParam("token").text()},
                             {"emailAddress", "fang@school.cn"},
                             {"password", "secret88"},
                             {"nickName", "芳芳"},
                             {"phoneNumber", "13800138000"}};
        auto result = client.Post("/umbraco/api/MobileMemberApi/Register", form);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        ASSERT_NE(result->body.find("\"Success\""), std::string::npos);
    }

    std::unique_ptr<standin::StandInServer> server;
    std::shared_ptr<RecordingShellLinks> links = std::make_shared<RecordingShellLinks>();
};

} // namespace testing_support
