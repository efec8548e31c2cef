// The stand-in web service's reading of requests: raw bytes of one HTTP connection, answered by every
// path of the service. "TOKEN" in the input stands for a live token of a signed-in member, so that the
// handlers behind the token check are reached.
#include "tests/fuzz/FuzzSupport.h"
#include "tools/stand-in/StandInServer.h"

#include <cstdlib>

namespace {

std::unique_ptr<standin::StandInServer> server;
std::string token;

std::string withToken(std::string_view input) {
    std::string request(input);
    for (auto at = request.find("TOKEN"); at != std::string::npos;
         at = request.find("TOKEN", at + token.size()))
        request.replace(at, 5, token);
    return request;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    standin::StandInOptions options;
    options.port = 0;
    options.hashConstant = "Fzz0123456";
    const char* source = std::getenv("BRV_SOURCE_DIR");
    options.demoFolder = std::filesystem::path(source ? source : BRV_SOURCE_DIR) / "resources/demo";
    server = std::make_unique<standin::StandInServer>(options);
    auto& state = server->state();
    token = state.tokens.issue();
    state.tokens.signIn(token, state.members.snsLogin("sina", "fuzz", "会员", "").id);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A 500 is a handler that failed: a fault of the service, whatever the request.
    if (server->answer(withToken(fuzzing::textOf(data, size))).starts_with("HTTP/1.1 500"))
        std::abort();
    return 0;
}
