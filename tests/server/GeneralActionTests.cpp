/*
 * Runs the update check, device token submit and city list through the same reply scenario table;
 * each treats failures differently. A second test shows the update check passing any JSON value on
 * unchanged.
 */
#include "tests/support/GeneralActionRecorder.h"
#include "tests/support/ReplyScenarios.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

using GeneralActionTest = ReplyScenarioTest<GeneralActionRecorder>;

// Shared by both tests so each starts the update check the same way.
const auto checkUpdate = starting<BRVCheckUpdateAction>(&BRVCheckUpdateAction::requestCheckUpdate);

// The city list accepts the ID given as the string "4" just like the number 3, and summarises each
// city as ID and name. It turns a body that is not JSON into an empty list rather than a failure.
TEST_F(GeneralActionTest, EveryGeneralActionSendsItsRequestAndAnswersEveryKindOfReply) {
    const std::string api = "/umbraco/api/MobileGeneralApi/";
    const Scenario scenarios[] = {
        // Quiet: no alert on any failure, and a failed request renews nothing.
        {.name = "CheckUpdate",
         .start = checkUpdate,
         .parameters = {{"currentVersion", "2.1"}, {"platform", "iOS"}},
         .request = "GET " + api + "CheckUpdate?currentVersion=2.1&platform=iOS&token=t0k",
         .good =
             {reply(200, R"({"UpdateStatus":1,"Description":"新版本","DownloadUrl":"http://d/app"})"),
              {.calls =
                   {R"(success {"UpdateStatus":1,"Description":"新版本","DownloadUrl":"http://d/app"})"}}},
         .others = {{reply(200, ""), {.calls = {"fail"}}}},
         .notJSON = {.calls = {"fail"}},
         .refused = {.calls = {"fail"}},
         .serverError = {.calls = {"fail"}}},
        // Any answer counts as success; the body is not read.
        {.name = "SetDeviceToken",
         .start = starting<BRVSubmitDeviceTokenAction>(&BRVSubmitDeviceTokenAction::requestSubmitDeviceToken),
         .parameters = {{"deviceToken", "123456"}},
         .request = "GET " + api + "SetDeviceToken?deviceToken=123456&token=t0k",
         .good = {reply(200, "true"), {.calls = {"success"}}},
         .others = {{reply(200, ""), {.calls = {"success"}}}},
         .notJSON = {.calls = {"success"}},
         .refused = {.calls = {"fail"}},
         .serverError = {.calls = {"success"}}},
        {.name = "GetCities",
         .start = starting<BRVCityListAction>(&BRVCityListAction::requestCityList),
         .request = "GET " + api + "GetCities?token=t0k",
         .good = {reply(200, R"([{"Id":3,"Name":"广州"},{"Id":"4","Name":"重庆"}])"),
                  {.calls = {"success [3 广州, 4 重庆]"}}},
         .others = {{reply(200, "[]"), {.calls = {"success []"}}}},
         .notJSON = {.calls = {"success []"}},
         .refused = {.calls = {"fail"}, .links = {"renewToken"}},
         .serverError = {.calls = {"fail"}, .alerts = {serverTroubleAlert}},
         .offline = {.calls = {"noNet"}, .alerts = {offlineAlert}}},
    };
    for (const auto& scenario : scenarios)
        checkEveryScenario(scenario);
}

// A JSON array, null or a bare number all count as success and are handed on verbatim, while the
// empty body in the table above fails. No parameters are needed.
TEST_F(GeneralActionTest, TheUpdateCheckHandsOnAnyJSONReplyUnchanged) {
    for (const char* body : {"[1,2]", "null", "0"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(callsFor(checkUpdate, {}, reply(200, body)),
                  std::vector<std::string>{std::string("success ") + body});
    }
}

} // namespace
