/*
 * Checks the update check, device-token and city-list actions over the loopback service, including
 * how each behaves when the held token is missing or was never issued. The update check and city
 * list then ask the shell links to renew the token, while the device-token call does not. The
 * fixture can route log lines into a list guarded by a mutex, because waitUntil reads the list
 * while the sink appends to it. TearDown removes that sink before the base teardown runs.
 */
#include "platform/core/Log.h"
#include "tests/integration/ScreenActionTest.h"
#include "tests/support/GeneralActionRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using Calls = std::vector<std::string>;

class GeneralIntegrationTest
    : public testing_support::ScreenActionTest<testing_support::GeneralActionRecorder> {
protected:
    void TearDown() override {
        core::Log::setSink({});
        ScreenActionTest::TearDown();
    }

    // A token the service never issued.
    static void holdUnknownToken() { BRVDataInterface::setCommonParam("token", "not-issued"); }

    // Collects the log lines, the stand-in's among them, until the end of the test.
    void captureLog() {
        core::Log::setSink([this](std::string_view line) {
            std::lock_guard lock(m_linesMutex);
            m_lines.emplace_back(line);
        });
    }
    // True once any captured line starts with the given text; the device-token test polls this
    // through waitUntil.
    bool logged(std::string_view start) {
        std::lock_guard lock(m_linesMutex);
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [start](const std::string& line) { return line.starts_with(start); });
    }

private:
    std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
};

// The service answers NoUpdate with a text download URL; without a token the call fails quietly,
// with no alert and one renewal request.
TEST_F(GeneralIntegrationTest, TheUpdateCheckHandsOnTheServicesAnswerAndFailsQuietlyWithoutToken) {
    const core::Dictionary version{{"currentVersion", "2.1"}, {"platform", "iOS"}};
    ASSERT_EQ(run(&BRVCheckUpdateAction::requestCheckUpdate, version), Calls{"success"});
    EXPECT_EQ(screen->update["UpdateStatus"], core::Value("NoUpdate"));
    EXPECT_TRUE(screen->update["DownloadUrl"].isText());

    BRVDataInterface::setCommonParam("token", core::Value());
    EXPECT_EQ(run(&BRVCheckUpdateAction::requestCheckUpdate, version), Calls{"fail"});
    EXPECT_EQ(links->calls, Calls{"renewToken"});
    EXPECT_TRUE(alerts().empty());
}

TEST_F(GeneralIntegrationTest, TheDeviceTokenReachesTheServiceAndAnUnknownTokenFailsWithoutRenewal) {
    captureLog();
    const core::Dictionary device{{"deviceToken", "123456"}};
    EXPECT_EQ(run(&BRVSubmitDeviceTokenAction::requestSubmitDeviceToken, device), Calls{"success"});
    // The service logs each request it answers, so a matching line with status 200 shows that the
    // device token reached it.
    EXPECT_TRUE(waitUntil("the stand-in to log the device token's request", [&] {
        return logged("stand-in: GET /umbraco/api/MobileGeneralApi/SetDeviceToken 200 ");
    }));

    holdUnknownToken();
    EXPECT_EQ(run(&BRVSubmitDeviceTokenAction::requestSubmitDeviceToken, device), Calls{"fail"});
    EXPECT_TRUE(links->calls.empty());
}

TEST_F(GeneralIntegrationTest, TheCityListArrivesAndAnUnknownTokenFailsWithARenewal) {
    ASSERT_EQ(run(&BRVCityListAction::requestCityList), Calls{"success"});
    std::vector<std::string> names;
    for (auto& city : screen->cities)
        names.push_back(city->mcityName);
    for (const char* name : {"北京", "重庆", "长沙", "厦门"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The city list must contain these four names and start with city id 1.
    EXPECT_EQ(screen->cities.front()->mid, 1);

    holdUnknownToken();
    EXPECT_EQ(run(&BRVCityListAction::requestCityList), Calls{"fail"});
    EXPECT_EQ(links->calls, Calls{"renewToken"});
}

} // namespace
