// The stand-in's social networks as their HTTPS server reads requests: raw bytes of one connection inside
// the TLS session, answered by every path of the networks, multipart picture posts above all. SINA_TOKEN,
// QQ_TOKEN and RENREN_TOKEN in the input stand for live tokens of the networks, and the app keys are
// "sinakey", "qqkey", "rrkey" and "rrsecret", so that the handlers behind the checks are reached.
#include "tests/fuzz/FuzzSupport.h"
#include "tools/stand-in/StandInServer.h"

#include <cstdlib>

namespace {

std::unique_ptr<standin::StandInServer> server;
std::vector<std::pair<std::string, std::string>> tokens;

std::string withTokens(std::string_view input) {
    std::string request(input);
    for (const auto& [placeholder, token] : tokens) {
        for (auto at = request.find(placeholder); at != std::string::npos;
             at = request.find(placeholder, at + token.size()))
            request.replace(at, placeholder.size(), token);
    }
    return request;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    standin::StandInOptions options;
    options.port = 0;
    options.socialPorts = {0};
    options.socialKeys = {"sinakey", "qqkey", "rrkey", "rrsecret"};
    const char* source = std::getenv("BRV_SOURCE_DIR");
    options.demoFolder = std::filesystem::path(source ? source : BRV_SOURCE_DIR) / "resources/demo";
    server = std::make_unique<standin::StandInServer>(options);
    auto& social = server->state().social;
    social.setRedirectURI("http://127.0.0.1:8080/default.aspx");
    using standin::Network;
    tokens = {{"SINA_TOKEN", social.issueToken(Network::Sina)},
              {"QQ_TOKEN", social.issueToken(Network::Tencent)},
              {"RENREN_TOKEN", social.issueToken(Network::Renren)}};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A 500 is a handler that failed: a fault of the service, whatever the request.
    if (server->answerSocial(withTokens(fuzzing::textOf(data, size))).starts_with("HTTP/1.1 500"))
        std::abort();
    return 0;
}
