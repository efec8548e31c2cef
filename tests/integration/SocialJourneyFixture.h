#pragma once

#include "platform/core/AtomicFile.h"
#include "platform/net/TlsTrust.h"
#include "platform/services/web/WebView.h"
#include "tests/integration/LaunchedAppFixture.h"
#include "tests/integration/SignInPage.h"

#include <string>

namespace testing_support {

// The launched app with its social networks on HTTPS, trusted through the stand-in's authority as `make run`
// starts them; their sign-in pages are real pages, typed into as a person does.
class SocialJourneyTest : public LaunchedAppTest {
protected:
    static constexpr const char* sinaAppKey = "2948617350";
    static constexpr const char* tencentAppKey = "801375264";
    static constexpr const char* renrenApiKey = "9f2c7e41b8d35a06c1e94f7b2d8a063e";
    static constexpr const char* renrenSecretKey = "e71b4d9a2c06f83e5b1d7a94c2e60f8b";
    static constexpr const char* clientAddress = "192.168.1.100";

    void configureStandIn(standin::StandInOptions& options) override {
        options.socialPorts = {0};
        options.socialKeys = {sinaAppKey, tencentAppKey, renrenApiKey, renrenSecretKey};
    }

    void configureSettings() override {
        services::WebView::setPageFactory({});
        ASSERT_TRUE(core::writeFileAtomically(folder() / "authority.pem", server->certificateAuthorityPem()));
        ASSERT_TRUE(net::TlsTrust::addCertificateFile(folder() / "authority.pem"));
        std::string socialHost = "127.0.0.1:" + std::to_string(server->socialPorts().at(0));
        for (const char* key :
             {"sinaWeiboApiHost", "sinaWeiboUploadHost", "tencentWeiboOpenHost", "renrenApiHost"})
            core::Settings::set(key, socialHost);
        core::Settings::set("sinaWeiboAppKey", sinaAppKey);
        core::Settings::set("tencentWeiboAppKey", tencentAppKey);
        core::Settings::set("renrenApiKey", renrenApiKey);
        core::Settings::set("renrenSecretKey", renrenSecretKey);
        core::Settings::set("clientAddress", clientAddress);
        core::Settings::set("weChatAppId", "wx5d3a9c71e2b84f06");
    }

    void TearDown() override {
        LaunchedAppTest::TearDown();
        net::TlsTrust::reset();
    }

    // Signs the network's demo account in on its sign-in page on screen, as a person does.
    void signInOnThePage(standin::Network network) { ASSERT_TRUE(SignInPage::signIn(*driver, network)); }
};

} // namespace testing_support
