/*
 * Registers the MobileGeneralApi routes on the router and answers them from the shared
 * ServiceState: token issue and check, the update check, the device token and the city list. Each
 * handler reads its query parameters through ApiCall, whose text helpers throw BadInput on bad
 * input, and answers with JSON or an error status. The registered lambdas hold ServiceState by
 * reference, so the state must outlive the router.
 */
#include "tools/stand-in/GeneralApi.h"

#include "tools/stand-in/DeviceHash.h"

namespace standin {

namespace {

constexpr const char* prefix = "/umbraco/api/MobileGeneralApi/";

void authorize(ApiCall& call, ServiceState& state) {
    auto guid = call.nonEmptyText("deviceGUID");
    auto hashCode = call.nonEmptyText("hashCode");
    auto density = call.optionalText("imageDensity");
    // imageDensity is only checked and never used afterwards; an empty value means it was absent
    // or blank and is accepted.
    if (!density.empty() && density != "High" && density != "Medium")
        throw BadInput("parameter \"imageDensity\" must be High or Medium");
    // A token is issued only when hashCode equals the device hash of the GUID under the configured
    // constant; a mismatch ends with 401 and no token.
    if (hashCode != DeviceHash::hashCode(guid, state.options.hashConstant))
        return call.replyError(401, "the hash code does not match the device");
    call.replyJson(state.tokens.issue());
}

void validateToken(ApiCall& call, ServiceState& state) {
    auto token = call.optionalText("token");
    if (token.empty())
        return call.replyError(400, "missing token");
    call.replyJson(state.tokens.isValid(token));
}

void checkUpdate(ApiCall& call, ServiceState& state) {
    // Both parameters are required, but their values play no part in the answer.
    call.nonEmptyText("currentVersion");
    call.nonEmptyText("platform");
    auto* answer = state.demo.updateAnswer(state.options.update);
    if (!answer)
        return call.replyError(500, "no update answer \"" + state.options.update + "\" in the demo content");
    // The demo names the download page by its path: the app links WeChat messages to it.
    auto reply = *answer;
    // The demo answer is copied so the rewrite leaves the stored one unchanged; a path such as
    // "/download" becomes the service's own address followed by that path, while an absolute URL
    // or a missing field (read as "") stays as it is.
    auto download = reply.value("DownloadUrl", "");
    if (download.starts_with("/"))
        reply["DownloadUrl"] = call.ownAddress() + download;
    call.replyJson(reply);
}

void cities(ApiCall& call, ServiceState& state) {
    auto result = nlohmann::json::array();
    for (auto& city : state.demo.cities())
        result.push_back({{"Id", city.at("Id")}, {"Name", city.at("Name")}});
    call.replyJson(result);
}

} // namespace

void GeneralApi::install(ApiRouter& router, ServiceState& state) {
    std::string path = prefix;
    router.get(path + "Authorization", Access::Anybody, [&state](ApiCall& call) { authorize(call, state); });
    router.get(path + "ValidateToken", Access::Anybody,
               [&state](ApiCall& call) { validateToken(call, state); });
    router.get(path + "CheckUpdate", Access::Token, [&state](ApiCall& call) { checkUpdate(call, state); });
    // The device token is checked for presence only and is not stored.
    router.get(path + "SetDeviceToken", Access::Token, [](ApiCall& call) {
        call.nonEmptyText("deviceToken");
        call.replyJson(true);
    });
    router.get(path + "GetCities", Access::Token, [&state](ApiCall& call) { cities(call, state); });
}

} // namespace standin
