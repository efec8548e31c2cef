#pragma once

#include "platform/core/Log.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/ShellLinks.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/RecordingShellLinks.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The alerts of the request road, as "title/message".
constexpr const char* serverTroubleAlert = "温馨提示/网络连接异常，请稍后再试";
constexpr const char* badReplyAlert = "温馨提示/网络连接失败，请稍后再试";
constexpr const char* offlineAlert = "温馨提示/网络连接失败，请确保设备已经连网";

// A scripted answer with a status and a body.
inline FakeReply reply(int statusCode, std::string body) {
    FakeReply answer;
    answer.statusCode = statusCode;
    answer.body = std::move(body);
    return answer;
}

// Server actions against the scripted transport: a fresh key-value and secure store, the web host
// "api.school.test", recording shell links, no alert up and no common parameter held.
class ActionTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        core::UserDefaults::standard().reset();
        core::SecureStore::setCurrent(std::make_shared<core::MemorySecureStore>());
        core::Settings::set("webHost", "api.school.test");
        ShellLinks::install(links);
        transport = FakeTransport::install();
    }
    void TearDown() override {
        FakeTransport::uninstall();
        ShellLinks::install(nullptr);
        ui::AlertView::removeAllVisible();
        for (const char* key : {"token", "MemberID", "NotificationNumber", "deviceToken", "AppDownloadURL",
                                "BRV_NEWLOOKLIKEIDS_TAG"})
            BRVDataInterface::setCommonParam(key, core::Value());
        core::Settings::reset();
        core::UserDefaults::standard().reset();
        loop().runUntilIdle();
        LoopTest::TearDown();
    }

    // "title/message" of each alert on screen, oldest first.
    static std::vector<std::string> alerts() {
        std::vector<std::string> texts;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            texts.push_back(alert->title() + "/" + alert->message());
        return texts;
    }

    static void holdToken(std::string token) { BRVDataInterface::setCommonParam("token", std::move(token)); }

    std::shared_ptr<RecordingShellLinks> links = std::make_shared<RecordingShellLinks>();
    std::shared_ptr<FakeTransport> transport;
};

} // namespace testing_support
