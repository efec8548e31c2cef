#include "member/SNSProfiles.h"

#include <gtest/gtest.h>

namespace {

using Parse = std::shared_ptr<BRVUserData> (*)(const core::Value&);

TEST(SNSProfilesTest, EachNetworksReplyGivesAWholeProfileOrNone) {
    struct Case {
        const char* what;
        Parse parse;
        const char* reply;
        // "type id username nickname image", empty for none
        std::string profile;
    };
    const Case cases[] = {
        {"Sina, a numeric id as its digits", SNSProfiles::sina,
         R"({"id":5728361094,"name":"xy","screen_name":"小雅","avatar_large":"https://a/180"})",
         "SinaWeibo 5728361094 xy 小雅 https://a/180"},
        {"Sina, an error reply", SNSProfiles::sina, R"({"error":"expired_token","error_code":21327})", ""},
        {"Sina, no avatar", SNSProfiles::sina, R"({"id":1,"name":"xy","screen_name":"小雅"})", ""},
        {"Sina, a null name", SNSProfiles::sina,
         R"({"id":1,"name":null,"screen_name":"小雅","avatar_large":"a"})", ""},
        {"Tencent", SNSProfiles::tencent,
         R"({"data":{"name":"mm","nick":"美美","https_head":"https://h","tweetinfo":[{"id":"88"},{"id":"89"}]}})",
         "Tencent 88 mm 美美 https://h/100"},
        {"Tencent, an empty tweetinfo", SNSProfiles::tencent,
         R"({"data":{"name":"mm","nick":"美美","https_head":"https://h","tweetinfo":[]}})", ""},
        {"Tencent, an empty id", SNSProfiles::tencent,
         R"({"data":{"name":"mm","nick":"美美","https_head":"https://h","tweetinfo":[{"id":""}]}})", ""},
        {"Tencent, no data", SNSProfiles::tencent, R"({"errcode":36,"msg":"token expired"})", ""},
        {"Renren, the third avatar", SNSProfiles::renren,
         R"({"id":385201764,"name":"人人","avatar":[{"url":"t"},{"url":"h"},{"url":"m"},{"url":"l"}]})",
         "Renren 385201764 人人 人人 m"},
        {"Renren, two avatars", SNSProfiles::renren,
         R"({"id":3,"name":"人人","avatar":[{"url":"t"},{"url":"h"}]})", ""},
        {"not an object", SNSProfiles::sina, R"(["id"])", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        auto user = row.parse(core::Value::fromJSON(row.reply).value());
        std::string shown = user ? user->msnsType + " " + user->msnsUserID + " " + user->musername + " " +
                                       user->mnickName + " " + user->muserImageUrl
                                 : "";
        EXPECT_EQ(shown, row.profile);
    }
}

} // namespace
