#pragma once

#include "app/composition/BRVAppDelegate.h"
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "platform/core/Directories.h"
#include "platform/core/Log.h"
#include "platform/net/TlsTrust.h"
#include "platform/services/ImageViewLoader.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/services/WebView.h"
#include "platform/ui/NavigationController.h"
#include "server/data/BRVLookStore.h"
#include "tests/integration/IntegrationFixture.h"
#include "tests/integration/SignInPage.h"
#include "tests/shell/AppTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <memory>
#include <mutex>
#include <string>

namespace testing_support {

// The app launched against the stand-in with its social networks on HTTPS, trusted through the stand-in's
// authority as `make run` starts them, in data and cache folders of its own; the log is kept for the test
// to read.
class SocialJourneyTest : public IntegrationTest {
protected:
    static constexpr const char* sinaAppKey = "2948617350";
    static constexpr const char* tencentAppKey = "801375264";
    static constexpr const char* renrenApiKey = "9f2c7e41b8d35a06c1e94f7b2d8a063e";
    static constexpr const char* renrenSecretKey = "e71b4d9a2c06f83e5b1d7a94c2e60f8b";
    static constexpr const char* clientAddress = "192.168.1.100";
    static constexpr double openingVideoSeconds = 3.5;

    void configureStandIn(standin::StandInOptions& options) override {
        options.socialPorts = {0};
        options.socialKeys = {sinaAppKey, tencentAppKey, renrenApiKey, renrenSecretKey};
    }

    void SetUp() override {
        IntegrationTest::SetUp();
        // The networks' sign-in pages are real pages, typed into as a person does.
        services::WebView::setPageFactory({});
        prepareAppClasses();
        ASSERT_TRUE(core::writeFileAtomically(m_folder / "authority.pem", server->certificateAuthorityPem()));
        ASSERT_TRUE(net::TlsTrust::addCertificateFile(m_folder / "authority.pem"));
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
        core::Settings::set("dataDir", (m_folder / "data").string());
        core::Settings::set("cacheDir", (m_folder / "cache").string());
        core::Device::setIdentityFolder(core::Directories::data());
        core::Device::setCachesFolder(core::Directories::cache());
        services::RemoteImageLoader::shared().setCacheFolder(core::Directories::cache() / "images");
        BRVLookStore::shared().setFolder(core::Directories::data());
        // The introduction pages have their own journey.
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
        // Picture loads of the gone views stop before the stand-in goes.
        services::ImageViewLoader::cancel(std::make_shared<ui::ImageView>());
        core::Log::setSink({});
        resetRecordingServices();
        BRVLookStore::shared().setFolder({});
        net::TlsTrust::reset();
        IntegrationTest::TearDown();
    }

    // Launches the app and lets the opening video play out; the home screen is the centre then.
    void launch() {
        ASSERT_TRUE(core::Application::launch("BRVAppDelegate"));
        app = BRVAppDelegate::shared();
        ASSERT_TRUE(waitUntil("the interface after the token requests",
                              [this] { return app && app->window != nullptr; }));
        driver = std::make_unique<UiDriver>(ui::Window::keyWindow());
        ASSERT_TRUE(waitForFirstFrame(*app->moviePlayerController));
        driver->advance(openingVideoSeconds);
        ASSERT_EQ(app->videoHolderView, nullptr) << "the opening video is still up";
    }

    // The top screen of the drawer's centre, as the class asked for; null when it is another one.
    template <typename Screen = ui::ViewController>
    std::shared_ptr<Screen> top() const {
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(
            app->m_viewCtrl_drawer->centerViewController());
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }

    // Signs the network's demo account in on its sign-in page on screen, as a person does.
    void signInOnThePage(standin::Network network) { ASSERT_TRUE(SignInPage::signIn(*driver, network)); }

    std::string log() {
        std::lock_guard lock(m_logMutex);
        return m_log;
    }

    std::shared_ptr<BRVAppDelegate> app;
    std::unique_ptr<UiDriver> driver;

private:
    ScratchFolder m_folder{"social-journey"};
    std::mutex m_logMutex;
    std::string m_log;
};

} // namespace testing_support
