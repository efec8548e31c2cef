#include "platform/core/Log.h"
#include "server/actions/BRVCheckUpdateAction.h"
#include "server/actions/BRVCityListAction.h"
#include "server/actions/BRVSubmitDeviceTokenAction.h"
#include "tests/integration/ScreenActionTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// The application delegate and the city list screen: what the general actions told them.
struct GeneralScreen final : BRVCheckUpdateActionDelegate,
                             BRVSubmitDeviceTokenActionDelegate,
                             BRVCityListActionDelegate {
    core::Dictionary onRequestCheckUpdateAction() override { return parameters; }
    void onResponseCheckUpdateSuccess(const core::Value& reply) override {
        update = reply;
        calls.push_back("success");
    }
    void onResponseCheckUpdateFail() override { calls.push_back("fail"); }

    core::Dictionary onRequestSubmitDeviceTokenAction() override { return parameters; }
    void onResponseSubmitDeviceTokenSuccess() override { calls.push_back("success"); }
    void onResponseSubmitDeviceTokenFail() override { calls.push_back("fail"); }

    core::Dictionary onRequestCityListAction() override { return parameters; }
    void onResponseCityListSuccess(std::vector<std::shared_ptr<BRVCityData>> found) override {
        cities = std::move(found);
        calls.push_back("success");
    }
    void onResponseCityListFail() override { calls.push_back("fail"); }

    core::Dictionary parameters;
    std::vector<std::string> calls;
    core::Value update;
    std::vector<std::shared_ptr<BRVCityData>> cities;
};

using Calls = std::vector<std::string>;

class GeneralIntegrationTest : public testing_support::ScreenActionTest<GeneralScreen> {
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
    bool logged(std::string_view start) {
        std::lock_guard lock(m_linesMutex);
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [start](const std::string& line) { return line.starts_with(start); });
    }

private:
    std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
};

TEST_F(GeneralIntegrationTest, TheUpdateCheckHandsOnTheServicesAnswerAndFailsQuietlyWithoutToken) {
    const core::Dictionary version{{"currentVersion", "2.1"}, {"platform", "iOS"}};
    EXPECT_EQ(run(&BRVCheckUpdateAction::requestCheckUpdate, version), Calls{"success"});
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
    EXPECT_TRUE(waitUntil("the stand-in to log the device token's request", [&] {
        return logged("stand-in: GET /umbraco/api/MobileGeneralApi/SetDeviceToken 200 ");
    }));

    holdUnknownToken();
    EXPECT_EQ(run(&BRVSubmitDeviceTokenAction::requestSubmitDeviceToken, device), Calls{"fail"});
    EXPECT_TRUE(links->calls.empty());
}

TEST_F(GeneralIntegrationTest, TheCityListArrivesAndAnUnknownTokenFailsWithARenewal) {
    EXPECT_EQ(run(&BRVCityListAction::requestCityList), Calls{"success"});
    std::vector<std::string> names;
    for (auto& city : screen->cities)
        names.push_back(city->mcityName);
    for (const char* name : {"北京", "重庆", "长沙", "厦门"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(screen->cities.front()->mid, 1);

    holdUnknownToken();
    EXPECT_EQ(run(&BRVCityListAction::requestCityList), Calls{"fail"});
    EXPECT_EQ(links->calls, Calls{"renewToken"});
}

} // namespace
