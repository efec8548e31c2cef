/*
 * Tests the shared push registry through a recording application delegate that is launched for
 * each test, with settings pointing the data folder at a scratch folder. Registration tokens,
 * failures and received payloads reach the delegate, and PushRecorder keeps each kind in order for
 * the checks. TearDown resets the application, the registry and the settings, since all three are
 * shared between tests.
 */
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Settings.h"
#include "platform/services/push/PushRegistry.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class PushRecorder : public core::ApplicationDelegate {
public:
    void didRegisterForRemoteNotifications(const std::vector<uint8_t>& token) override {
        tokens.push_back(token);
    }
    void didFailToRegisterForRemoteNotifications(const std::string& error) override {
        errors.push_back(error);
    }
    void didReceiveRemoteNotification(const core::Value& payload) override { payloads.push_back(payload); }

    std::vector<std::vector<uint8_t>> tokens;
    std::vector<std::string> errors;
    std::vector<core::Value> payloads;
};

class PushRegistryTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        core::Settings::set("dataDir", m_folder.string());
        core::Application::launch(m_delegate);
    }
    void TearDown() override {
        core::Application::reset();
        services::PushRegistry::shared().reset();
        core::Settings::reset();
        LoopTest::TearDown();
    }

    testing_support::ScratchFolder m_folder{"push"};
    std::shared_ptr<PushRecorder> m_delegate = std::make_shared<PushRecorder>();
};

TEST_F(PushRegistryTest, TheDeviceTokenIsMadeOnceKeptPrivateAndDeliveredInALaterTurn) {
    auto& registry = services::PushRegistry::shared();
    registry.registerForRemoteNotifications(services::PushRegistry::Badge | services::PushRegistry::Sound |
                                            services::PushRegistry::Alert);
    // The token is not delivered inside the register call; only running the loop brings it.
    EXPECT_TRUE(m_delegate->tokens.empty());
    loop().runUntilIdle();
    ASSERT_EQ(m_delegate->tokens.size(), 1u);
    EXPECT_EQ(m_delegate->tokens[0].size(), services::PushRegistry::tokenSize);

    registry.registerForRemoteNotifications(services::PushRegistry::Alert);
    loop().runUntilIdle();
    ASSERT_EQ(m_delegate->tokens.size(), 2u);
    // A second registration with other options gives back the same token, not a new one.
    EXPECT_EQ(m_delegate->tokens[1], m_delegate->tokens[0]);
    EXPECT_EQ(registry.deviceToken(), m_delegate->tokens[0]);

    struct stat status {};
    ASSERT_EQ(stat((m_folder / "push-device-token").c_str(), &status), 0);
    // The stored token file is readable and writable by its owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(PushRegistryTest, ADamagedStoredTokenIsReplacedAndAnUnwritableFolderFailsTheRegistration) {
    // A stored file that holds no valid token is replaced on the first request for the token, and
    // the replacement then stays.
    ASSERT_TRUE(core::writeFileAtomically(m_folder / "push-device-token", "not a token"));
    auto replaced = services::PushRegistry::shared().deviceToken();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(services::PushRegistry::shared().deviceToken(), replaced);

    std::filesystem::remove(m_folder / "push-device-token");
    // The data folder now names a plain file, so the token cannot be written. Registration must
    // fail exactly once and deliver no token.
    core::Settings::set("dataDir", (m_folder / "file-not-folder").string());
    ASSERT_TRUE(core::writeFileAtomically(m_folder / "file-not-folder", "x"));
    services::PushRegistry::shared().registerForRemoteNotifications(services::PushRegistry::Alert);
    loop().runUntilIdle();
    EXPECT_TRUE(m_delegate->tokens.empty());
    EXPECT_EQ(m_delegate->errors.size(), 1u);
}

TEST_F(PushRegistryTest, ReceivedPayloadsReachTheApplicationAndNonDictionariesAreRefused) {
    auto& registry = services::PushRegistry::shared();
    EXPECT_TRUE(registry.receiveJSON(R"({"aps":{"alert":"新品上市","badge":1}})"));
    // A JSON array and text that is not JSON are both refused, and neither reaches the delegate.
    EXPECT_FALSE(registry.receiveJSON("[1,2]"));
    EXPECT_FALSE(registry.receiveJSON("{not json"));
    ASSERT_EQ(m_delegate->payloads.size(), 1u);
    EXPECT_EQ(m_delegate->payloads[0]["aps"]["alert"].description(), "新品上市");
}

} // namespace
