// The social networks' replies: the Sina and Tencent profiles and the Renren client's token and record
// replies as the sign-in reads them, and the reply to a Weibo picture post (first byte: its status).
#include "member/SNSProfiles.h"
#include "member/WeiboShareReply.h"
#include "platform/services/social/RenrenClient.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

void readProfiles(std::string_view body) {
    auto reply = core::Value::fromJSON(body);
    if (!reply)
        return;
    SNSProfiles::sina(*reply);
    SNSProfiles::tencent(*reply);
    SNSProfiles::renren(*reply);
}

void readShareReply(uint8_t status, std::string_view body) {
    for (bool isSina : {true, false}) {
        auto reply = WeiboShareReply::read(isSina, 100 + status * 2, body);
        // A failure always has a message for its alert.
        if (!reply.succeeded && reply.message.empty())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    auto body = fuzzing::textOf(data + 1, size - 1);
    readProfiles(body);
    readShareReply(data[0], body);
    if (auto grant = services::RenrenClient::grantOfReply(body);
        grant && (grant->accessToken.empty() || grant->userId.empty()))
        std::abort();
    if (auto record = services::RenrenClient::recordOfReply(body))
        SNSProfiles::renren(*record);
    return 0;
}
