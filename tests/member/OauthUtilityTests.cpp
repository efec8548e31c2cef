#include "member/OauthUtility.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/SecureStore.h"
#include "platform/core/Settings.h"
#include "tests/support/LoopFixture.h"

namespace {

constexpr double now = 1'400'000'000;

class OauthUtilityTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        loop().setWallTime(now);
        core::SecureStore::setCurrent(store);
        core::Settings::set("webHost", "school.example.com:8080");
        core::Settings::set("sinaWeiboAppKey", "2948617350");
        core::Settings::set("tencentWeiboAppKey", "801375264");
        core::Settings::set("sinaWeiboApiHost", "sina.example.com");
        core::Settings::set("tencentWeiboOpenHost", "tencent.example.com");
    }
    void TearDown() override {
        core::Settings::reset();
        LoopTest::TearDown();
    }

    static void storeSina(const core::Dictionary& record) {
        ASSERT_TRUE(OauthUtility::storeAuthData(true, record));
    }

    std::shared_ptr<core::MemorySecureStore> store = std::make_shared<core::MemorySecureStore>();
};

TEST_F(OauthUtilityTest, AuthorizationAddressesCarryKeyTokenTypeEscapedRedirectAndDisplay) {
    EXPECT_EQ(OauthUtility::redirectURI(), "http://school.example.com:8080/default.aspx");
    EXPECT_EQ(
        OauthUtility::getSinaOauthUrl(),
        "https://sina.example.com/oauth2/authorize?client_id=2948617350&response_type=token&redirect_uri="
        "http%3A%2F%2Fschool.example.com%3A8080%2Fdefault.aspx&display=mobile");
    EXPECT_EQ(
        OauthUtility::getTencentOauthUrl(),
        "https://tencent.example.com/cgi-bin/oauth2/authorize/ios?client_id=801375264&response_type=token"
        "&redirect_uri=http%3A%2F%2Fschool.example.com%3A8080%2Fdefault.aspx&display=mobile");
}

TEST_F(OauthUtilityTest, GenerateURLEscapesEveryValueSoNoItemCanSplit) {
    EXPECT_EQ(OauthUtility::generateURL("https://a.example/p", core::Dictionary{{"q", "a b&c=d"}, {"n", 7}}),
              "https://a.example/p?q=a%20b%26c%3Dd&n=7");
    EXPECT_EQ(
        OauthUtility::generateURL("https://a.example/p", core::Dictionary{{"s", "!*'();:@+$,/?%#[]中"}}),
        "https://a.example/p?s=%21%2A%27%28%29%3B%3A%40%2B%24%2C%2F%3F%25%23%5B%5D%E4%B8%AD");
    EXPECT_EQ(OauthUtility::generateURL("https://a.example/p", std::nullopt), "https://a.example/p");
}

TEST_F(OauthUtilityTest, FragmentItemsSplitAtTheFirstAndSecondEquals) {
    auto items =
        OauthUtility::createDicforAccesstoken("access_token=2.00a%2Bb&uid=42&x=1=2&bare&uid=43&empty=");
    EXPECT_EQ(items.keys(), (std::vector<std::string>{"access_token", "uid", "x", "empty"}));
    EXPECT_EQ(items.get("access_token"), core::Value("2.00a%2Bb"));
    EXPECT_EQ(items.get("uid"), core::Value("43"));
    EXPECT_EQ(items.get("x"), core::Value("1"));
    EXPECT_EQ(items.get("empty"), core::Value(""));
    EXPECT_TRUE(OauthUtility::createDicforAccesstoken("").empty());
}

TEST_F(OauthUtilityTest, OnlyTheRedirectAddressItselfIsRecognised) {
    struct Case {
        const char* url;
        bool redirect;
    };
    const Case cases[] = {
        {"http://school.example.com:8080/default.aspx#access_token=t", true},
        {"HTTP://School.Example.com:8080/default.aspx?a=1#access_token=t", true},
        {"https://school.example.com:8080/default.aspx#access_token=t", false},
        {"http://school.example.com/default.aspx#access_token=t", false},
        {"http://school.example.com:8080.evil.example/default.aspx#access_token=t", false},
        {"http://school.example.com:8080@evil.example/default.aspx#access_token=t", false},
        {"http://evil.example/default.aspx?r=http://school.example.com:8080/default.aspx#access_token=t",
         false},
        {"http://school.example.com:8080/default.aspx.evil#access_token=t", false},
        {"http://school.example.com:8080/x/default.aspx#access_token=t", false},
        {"not a url", false},
    };
    for (const auto& example : cases)
        EXPECT_EQ(OauthUtility::isRedirectURI(example.url), example.redirect) << example.url;
}

TEST_F(OauthUtilityTest, ValidityFollowsTheClockAndNeedsEveryKey) {
    EXPECT_FALSE(OauthUtility::isAuthValid(true));
    EXPECT_FALSE(OauthUtility::isLoggedIn(true));

    storeSina({{"AccessTokenKey", "t"}, {"ExpirationDateKey", now + 10}, {"UserIDKey", "42"}});
    EXPECT_TRUE(OauthUtility::isLoggedIn(true));
    EXPECT_TRUE(OauthUtility::isAuthValid(true));
    EXPECT_FALSE(OauthUtility::isAuthValid(false));
    loop().advance(10);
    EXPECT_FALSE(OauthUtility::isAuthorizeExpired(true)) << "an expiry equal to now is still valid";
    EXPECT_TRUE(OauthUtility::isAuthValid(true));
    loop().advance(1);
    EXPECT_TRUE(OauthUtility::isAuthorizeExpired(true));
    EXPECT_FALSE(OauthUtility::isAuthValid(true));

    storeSina({{"AccessTokenKey", "t"}, {"ExpirationDateKey", now - 100}});
    EXPECT_FALSE(OauthUtility::isLoggedIn(true));
    EXPECT_FALSE(OauthUtility::isAuthorizeExpired(true)) << "a record without a key is not expired";
    EXPECT_FALSE(OauthUtility::isAuthValid(true));

    store->setItem("SinaWeiboAuthData", "not json");
    EXPECT_FALSE(OauthUtility::authData(true));
    EXPECT_FALSE(OauthUtility::isAuthValid(true));
}

TEST_F(OauthUtilityTest, RemovingIsPerServiceAndHarmlessTwice) {
    storeSina({{"AccessTokenKey", "t"}, {"ExpirationDateKey", now + 10}, {"UserIDKey", "42"}});
    ASSERT_TRUE(OauthUtility::storeAuthData(false, {{"TencentAccessTokenKey", "u"},
                                                    {"TencentExpirationDateKey", now + 10},
                                                    {"TencentUserIDKey", "nick"}}));
    OauthUtility::removeAuthData(true);
    OauthUtility::removeAuthData(true);
    EXPECT_FALSE(store->item("SinaWeiboAuthData"));
    EXPECT_TRUE(OauthUtility::isAuthValid(false));
    OauthUtility::removeAuthData(false);
    OauthUtility::removeAuthData(false);
    EXPECT_FALSE(OauthUtility::isLoggedIn(false));
}

} // namespace
