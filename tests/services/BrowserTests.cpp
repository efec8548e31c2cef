/*
 * Tests of Browser::open. It accepts only http or https addresses that have a host, passes the
 * address as one argument to a launcher, and logs the address without its query. SetUp swaps in a
 * launcher that records its arguments and a log sink that gathers lines into a string. TearDown
 * restores both and clears the ServiceRecorder and the settings. The dataDir setting points into
 * the scratch folder, so the recorder's file ends up there.
 */
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/browser/Browser.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// The recorder's file goes into the test's folder.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Settings::set("dataDir", folder.string());
        services::Browser::setLauncher([this](const std::vector<std::string>& arguments) {
            m_launches.push_back(arguments);
            return true;
        });
        core::Log::setSink([this](std::string_view line) { m_log += std::string(line) + "\n"; });
    }
    void TearDown() override {
        services::Browser::setLauncher({});
        core::Log::setSink({});
        services::ServiceRecorder::shared().clear();
        core::Settings::reset();
    }

    testing_support::ScratchFolder folder;
    std::vector<std::vector<std::string>> m_launches;
    std::string m_log;
};

TEST_F(BrowserTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    // The refused addresses cover other schemes, a missing scheme or host, a malformed separator,
    // a leading space, a space or newline inside, and the empty string.
    const char* refused[] = {
        "file:///etc/passwd?token=abc",
        "javascript:alert(1)",
        "ftp://school.example.com/app.ipa",
        "school.example.com/download",
        "://school.example.com",
        "http:school.example.com",
        "http://",
        "https:///path",
        "httpx://school.example.com",
        " http://school.example.com",
        "http://school.example.com/a b",
        "http://school.example.com/\n--evil",
        "",
    };
    for (auto const* url : refused)
        EXPECT_FALSE(services::Browser::open(url)) << url;
    EXPECT_TRUE(m_launches.empty());
    // The refusal is logged with the address only up to its query, so the token in the query never
    // reaches the log.
    EXPECT_EQ(m_log.find("token=abc"), std::string::npos);
    EXPECT_NE(m_log.find("refused to open file:///etc/passwd\n"), std::string::npos);

    // The scheme is matched without regard to case.
    for (auto const* url : {"http://school.example.com", "HTTPS://school.example.com/app?id=1"})
        EXPECT_TRUE(services::Browser::open(url)) << url;
    EXPECT_EQ(m_launches.size(), 2u);
}

TEST_F(BrowserTest, TheAddressIsOneArgumentOfTheOpenerAndItsQueryStaysOutOfTheLog) {
    // The query is full of shell characters, yet the launcher gets exactly the opener and the
    // address as two arguments.
    const std::string url = "https://apps.example.com/app/id786205943?mt=8&x=$(reboot);rm'-f'|true";
    EXPECT_TRUE(services::Browser::open(url));
    ASSERT_EQ(m_launches.size(), 1u);
    EXPECT_EQ(m_launches[0], (std::vector<std::string>{"xdg-open", url}));
    EXPECT_NE(m_log.find("https://apps.example.com/app/id786205943\n"), std::string::npos);
    EXPECT_EQ(m_log.find("mt=8"), std::string::npos);
}

TEST_F(BrowserTest, WithoutADesktopTheAddressIsRecordedAndNoProgramStarts) {
    // Removing the launcher with no desktop present makes open record an "open" call with the url
    // in ServiceRecorder and still return true. The refused address is not recorded.
    services::Browser::setLauncher({});
    services::ServiceRecorder::shared().clear();
    ASSERT_FALSE(core::Device::hasDesktop());
    const std::string url = "https://apps.example.com/app/id786205943?mt=8";
    EXPECT_TRUE(services::Browser::open(url));
    EXPECT_FALSE(services::Browser::open("file:///etc/passwd"));
    auto calls = services::ServiceRecorder::shared().calls(services::Browser::clientName);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, "open");
    EXPECT_EQ(calls[0].arguments.get("url"), core::Value(url));
}

TEST_F(BrowserTest, AFailedLaunchIsReported) {
    // A launcher that returns false makes open return false.
    services::Browser::setLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(services::Browser::open("http://school.example.com"));
}

} // namespace
