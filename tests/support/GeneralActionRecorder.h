/*
 * Stands in for the delegates of the update check, device-token submission and city-list actions,
 * so a test can see how each action ended. Every request hook hands back the same `parameters`, so
 * one recorder feeds whichever of the three actions the test starts. Each result callback appends
 * one line to `calls`, and the update and city-list successes also keep their payload in `update`
 * or `cities` for closer checks.
 */
#pragma once

#include "server/actions/BRVCheckUpdateAction.h"
#include "server/actions/BRVCityListAction.h"
#include "server/actions/BRVSubmitDeviceTokenAction.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The application delegate's and the city list's side of the general actions: every hook gives
// `parameters`; each callback is one line of `calls` ("success" with what arrived, "fail", "noNet"), and
// what arrived is kept.
struct GeneralActionRecorder final : BRVCheckUpdateActionDelegate,
                                     BRVSubmitDeviceTokenActionDelegate,
                                     BRVCityListActionDelegate {
    core::Dictionary onRequestCheckUpdateAction() override { return parameters; }
    void onResponseCheckUpdateSuccess(const core::Value& reply) override {
        update = reply;
        // toJSON puts the whole reply into the line, so a test can compare the exact payload the
        // update check passed on.
        calls.push_back("success " + reply.toJSON());
    }
    void onResponseCheckUpdateFail() override { calls.push_back("fail"); }
    void onResponseCheckUpdateNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestSubmitDeviceTokenAction() override { return parameters; }
    void onResponseSubmitDeviceTokenSuccess() override { calls.push_back("success"); }
    void onResponseSubmitDeviceTokenFail() override { calls.push_back("fail"); }
    void onResponseSubmitDeviceTokenNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary onRequestCityListAction() override { return parameters; }
    void onResponseCityListSuccess(std::vector<std::shared_ptr<BRVCityData>> found) override {
        std::string text = "success [";
        // The separator depends on the last character, so none follows the opening bracket: cities
        // with mid 3 "A" and 5 "B" give "success [3 A, 5 B]", and an empty list gives "success
        // []".
        for (auto& city : found)
            text += (text.back() == '[' ? "" : ", ") + std::to_string(city->mid) + " " + city->mcityName;
        calls.push_back(text + "]");
        cities = std::move(found);
    }
    void onResponseCityListFail() override { calls.push_back("fail"); }
    void onResponseCityListNoNetFail() override { calls.push_back("noNet"); }

    core::Dictionary parameters;
    std::vector<std::string> calls;
    core::Value update;
    std::vector<std::shared_ptr<BRVCityData>> cities;
};

} // namespace testing_support
