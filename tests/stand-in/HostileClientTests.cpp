#include "tests/stand-in/StandInFixture.h"

namespace standin_tests {

namespace {

constexpr const char* member = "/umbraco/api/MobileMemberApi/";

} // namespace

TEST_F(StandInTest, TextThatIsNotUtf8IsRefusedBeforeAnythingIsStored) {
    auto token = issueToken();
    auto registered = post(std::string(member) + "Register", {{"token", token},
                                                              {"emailAddress", "cut@example.cn"},
                                                              {"password", "secret1"},
                                                              {"nickName", "\xC3"},
                                                              {"phoneNumber", "13800000009"}});
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 400);
    EXPECT_EQ(json(registered)["Message"], "parameter \"nickName\" is not UTF-8");

    std::string login = std::string(member) + "Login";
    EXPECT_EQ(get(login, {{"token", token}, {"username", "cut@example.cn"}, {"password", "secret1"}})->status,
              404);
    EXPECT_EQ(get(login, {{"token", token}, {"username", "\xFF"}, {"password", "secret1"}})->status, 400);
    EXPECT_EQ(get(login, {{"token", token}, {"\xE5\xA6", "x"}})->status, 400);
}

} // namespace standin_tests
