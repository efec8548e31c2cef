#include "server/actions/BRVCheckUpdateAction.h"
#include "server/actions/BRVCityListAction.h"
#include "server/actions/BRVSubmitDeviceTokenAction.h"
#include "tests/server/ReplyScenarios.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// The application delegate's and the city list's side of the general actions.
struct GeneralRecorder final : CallLog,
                               BRVCheckUpdateActionDelegate,
                               BRVSubmitDeviceTokenActionDelegate,
                               BRVCityListActionDelegate {
    core::Dictionary onRequestCheckUpdateAction() override {
        return {{"currentVersion", "2.1"}, {"platform", "iOS"}};
    }
    void onResponseCheckUpdateSuccess(const core::Value& reply) override {
        calls.push_back("success " + reply.toJSON());
    }
    void onResponseCheckUpdateFail() override { calls.push_back("fail"); }
    void onResponseCheckUpdateNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestSubmitDeviceTokenAction() override { return {{"deviceToken", "123456"}}; }
    void onResponseSubmitDeviceTokenSuccess() override { calls.push_back("success"); }
    void onResponseSubmitDeviceTokenFail() override { calls.push_back("fail"); }
    void onResponseSubmitDeviceTokenNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestCityListAction() override { return {}; }
    void onResponseCityListSuccess(std::vector<std::shared_ptr<BRVCityData>> cities) override {
        std::string text = "success [";
        for (auto& city : cities)
            text += (text.back() == '[' ? "" : ", ") + std::to_string(city->mid) + " " + city->mcityName;
        calls.push_back(text + "]");
    }
    void onResponseCityListFail() override { calls.push_back("fail"); }
    void onResponseCityListNoNetFail() override { calls.push_back("noNet"); }
};

class GeneralActionTest : public ReplyScenarioTest<GeneralRecorder> {};

TEST_F(GeneralActionTest, EveryGeneralActionSendsItsRequestAndAnswersEveryKindOfReply) {
    const std::string url = "http://api.school.test/umbraco/api/MobileGeneralApi/";
    const Case cases[] = {
        // Quiet: no alert on any failure, and a failed request renews nothing.
        {"CheckUpdate",
         start<BRVCheckUpdateAction, &BRVCheckUpdateAction::requestCheckUpdate>,
         "GET",
         url + "CheckUpdate?currentVersion=2.1&platform=iOS&token=t0k",
         "",
         15,
         false,
         R"({"UpdateStatus":1,"Description":"新版本","DownloadUrl":"http://d/app"})",
         {R"(success {"UpdateStatus":1,"Description":"新版本","DownloadUrl":"http://d/app"})"},
         "",
         {"fail"},
         {"fail"},
         {"fail"},
         {"fail"},
         false,
         {"noNet"}},
        // Any answer counts as success; the body is not read.
        {"SetDeviceToken",
         start<BRVSubmitDeviceTokenAction, &BRVSubmitDeviceTokenAction::requestSubmitDeviceToken>,
         "GET",
         url + "SetDeviceToken?deviceToken=123456&token=t0k",
         "",
         15,
         false,
         "true",
         {"success"},
         "",
         {"success"},
         {"success"},
         {"success"},
         {"fail"},
         false,
         {"noNet"}},
        {"GetCities",
         start<BRVCityListAction, &BRVCityListAction::requestCityList>,
         "GET",
         url + "GetCities?token=t0k",
         "",
         15,
         false,
         R"([{"Id":3,"Name":"广州"},{"Id":"4","Name":"重庆"}])",
         {"success [3 广州, 4 重庆]"},
         "[]",
         {"success []"},
         {"success []"},
         {"fail", serverTroubleAlert},
         {"fail"},
         true,
         {"noNet", offlineAlert}},
    };
    for (const auto& row : cases)
        checkEveryScenario(row);
}

TEST_F(GeneralActionTest, TheUpdateCheckHandsOnAnyJSONReplyUnchanged) {
    auto check = start<BRVCheckUpdateAction, &BRVCheckUpdateAction::requestCheckUpdate>;
    for (const char* body : {"[1,2]", "null", "0"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(callsFor(check, reply(200, body)),
                  std::vector<std::string>{std::string("success ") + body});
    }
}

} // namespace
