#pragma once

#include "platform/core/AtomicFile.h"
#include "platform/net/TlsTrust.h"
#include "tests/integration/LaunchedAppFixture.h"

#include <string>

namespace testing_support {

// The launched app with its social networks on HTTPS, trusted through the stand-in's authority as `make run`
// starts them.
class SocialJourneyTest : public LaunchedAppTest {
protected:
    static constexpr const char* sinaAppKey = "2948617350";
    static constexpr const char* tencentAppKey = "801375264";
    static constexpr const char* clientAddress = "192.168.1.100";

    void configureStandIn(standin::StandInOptions& options) override {
        options.socialPorts = {0};
        options.socialKeys = {sinaAppKey, tencentAppKey, "9f2c7e41b8d35a06c1e94f7b2d8a063e",
                              "e71b4d9a2c06f83e5b1d7a94c2e60f8b"};
    }

    void configureSettings() override {
        ASSERT_TRUE(core::writeFileAtomically(folder() / "authority.pem", server->certificateAuthorityPem()));
        ASSERT_TRUE(net::TlsTrust::addCertificateFile(folder() / "authority.pem"));
        std::string socialHost = "127.0.0.1:" + std::to_string(server->socialPorts().at(0));
        for (const char* key :
             {"sinaWeiboApiHost", "sinaWeiboUploadHost", "tencentWeiboOpenHost", "renrenApiHost"})
            core::Settings::set(key, socialHost);
        core::Settings::set("sinaWeiboAppKey", sinaAppKey);
        core::Settings::set("tencentWeiboAppKey", tencentAppKey);
        core::Settings::set("clientAddress", clientAddress);
        core::Settings::set("weChatAppId", "wx5d3a9c71e2b84f06");
    }

    void TearDown() override {
        LaunchedAppTest::TearDown();
        net::TlsTrust::reset();
    }
};

} // namespace testing_support
