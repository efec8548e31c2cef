/*
 * Checks which addresses go2WebsiteWithURLStr hands to the browser. SetUp replaces the Browser
 * launcher with a lambda that records the last launch argument and reports success. TearDown puts
 * an empty launcher back so later tests cannot write into this fixture's vector.
 */
#include "platform/services/Browser.h"
#include "shell/Go2PageUtility.h"

#include <gtest/gtest.h>

namespace {

class WebsiteRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        services::Browser::setLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
    }
    void TearDown() override { services::Browser::setLauncher({}); }

    std::vector<std::string> opened;
};

TEST_F(WebsiteRouteTest, OpensHttpAndHttpsAddressesAsGiven) {
    Go2PageUtility::go2WebsiteWithURLStr("http://www.example.com/points?member=7");
    Go2PageUtility::go2WebsiteWithURLStr(core::Value(std::string("https://shop.example.cn/商品")));
    // Both addresses reach the browser unchanged and in call order, including the non-ASCII text
    // in the second path.
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com/points?member=7",
                                                "https://shop.example.cn/商品"}));
}

TEST_F(WebsiteRouteTest, OpensNothingForMissingEmptyOrUnsafeAddresses) {
    // Absent, null and empty values are refused, as is a non-string value. So are text without a
    // scheme, with a leading space, with a non-web scheme, or starting with a dash.
    for (auto const& value : {core::Value(), core::Value::null(), core::Value(""), core::Value("not a url"),
                              core::Value(" http://www.example.com"), core::Value("www.example.com"),
                              core::Value("javascript:alert(1)"), core::Value("file:///etc/passwd"),
                              core::Value("-oProxyCommand=x"), core::Value(42)}) {
        SCOPED_TRACE(value.toJSON());
        Go2PageUtility::go2WebsiteWithURLStr(value);
    }
    EXPECT_TRUE(opened.empty());
}

} // namespace
