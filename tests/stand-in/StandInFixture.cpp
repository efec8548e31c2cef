#include "tests/stand-in/StandInFixture.h"

#include "tools/stand-in/DeviceHash.h"

#include <cstdlib>

namespace standin_tests {

standin::StandInOptions StandInTest::options() {
    standin::StandInOptions options;
    options.port = 0;
    options.hashConstant = hashConstant;
    // BRV_SOURCE_DIR names the source tree; without it, the demo folder is looked up relative to
    // the working directory.
    const char* source = std::getenv("BRV_SOURCE_DIR");
    options.demoFolder = std::filesystem::path(source ? source : ".") / "resources/demo";
    return options;
}

void StandInTest::SetUp() {
    m_server = std::make_unique<standin::StandInServer>(options());
    // start() returns the bound port, which the client needs because the options asked for port 0.
    int port = m_server->start();
    m_client = std::make_unique<httplib::Client>("127.0.0.1", port);
    // Each request opens a connection of its own.
    m_client->set_keep_alive(false);
    // A reply that never comes fails the request soon (the library would wait five minutes).
    m_client->set_connection_timeout(std::chrono::seconds(5));
    m_client->set_read_timeout(std::chrono::seconds(10));
}

void StandInTest::TearDown() {
    m_client.reset();
    m_server->stop();
}

std::string StandInTest::issueToken() {
    std::string guid = "9F3B2C1A-0D4E-4F6A-8B7C-112233445566";
    auto reply = get("/umbraco/api/MobileGeneralApi/Authorization",
                     {{"deviceGUID", guid}, {"hashCode", standin::DeviceHash::hashCode(guid, hashConstant)}});
    return json(reply).get<std::string>();
}

std::string StandInTest::signedInToken(int number) {
    auto token = issueToken();
    auto reply = post("/umbraco/api/MobileMemberApi/Register",
                      {{"token", token},
                       {"emailAddress", "member" + std::to_string(number) + "@example.cn"},
                       {"password", "secret" + std::to_string(number)},
                       {"nickName", "会员" + std::to_string(number)},
                       {"phoneNumber", "1380000000" + std::to_string(number)}});
    // EXPECT rather than ASSERT: a failed registration is reported, and the token is still
    // returned.
    EXPECT_EQ(json(reply).value("Status", ""), "Success");
    return token;
}

httplib::Result StandInTest::get(const std::string& path, const httplib::Params& params) {
    return m_client->Get(path, params, httplib::Headers{});
}

httplib::Result StandInTest::post(const std::string& path, const httplib::Params& params) {
    return m_client->Post(path, params);
}

nlohmann::json StandInTest::json(const httplib::Result& result) {
    if (!result)
        return nullptr;
    // With exceptions off, a body that is not JSON yields a discarded value instead of throwing.
    return nlohmann::json::parse(result->body, nullptr, false);
}

} // namespace standin_tests
