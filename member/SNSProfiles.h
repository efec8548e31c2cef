#pragma once

#include "platform/core/Value.h"
#include "server/data/BRVUserData.h"

#include <memory>

// The profile that a social network's reply gives for the SNS login, with msnsType naming the network
// ("SinaWeibo", "Tencent", "Renren"). Null when the reply lacks a value the login sends: every value must
// be a text or a number (an id as its digits), the id not empty.
class SNSProfiles {
public:
    SNSProfiles() = delete;

    // users/show.json: "id", "name", "screen_name", "avatar_large".
    static std::shared_ptr<BRVUserData> sina(const core::Value& reply);
    // api/user/info, inside "data": the first "tweetinfo"'s "id", "name", "nick", "https_head" + "/100".
    static std::shared_ptr<BRVUserData> tencent(const core::Value& reply);
    // The Renren user record: "id", "name" (also the nickname), the third "avatar"'s "url".
    static std::shared_ptr<BRVUserData> renren(const core::Value& record);
};
