/*
 * Tests BRVDataInterface's common parameters: the values initializeCommonParams derives from the
 * device's screen mode and system version, and how setCommonParam logs values and removes a key
 * given a nil value.
 */
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "server/engine/BRVDataInterface.h"

#include <gtest/gtest.h>

namespace {

// Only 640x1136 and 640x960 keep their own size with High density; any other mode, such as
// 750x1334 or none at all, falls back to 320*480 with Medium.
TEST(BRVDataInterface, StartValuesFollowTheScreenMode) {
    struct Case {
        std::optional<core::PixelSize> mode;
        const char* screenSize;
        const char* density;
    };
    const Case cases[] = {
        {core::PixelSize{640, 1136}, "640*1136", "High"},
        {core::PixelSize{640, 960}, "640*960", "High"},
        {core::PixelSize{750, 1334}, "320*480", "Medium"},
        {std::nullopt, "320*480", "Medium"},
    };
    core::Device::setSystemVersion("7.1");
    for (const auto& [mode, screenSize, density] : cases) {
        core::Device::setScreenMode(mode);
        BRVDataInterface::initializeCommonParams();
        EXPECT_EQ(BRVDataInterface::commonParam("ScreenSize"), core::Value(screenSize));
        EXPECT_EQ(BRVDataInterface::commonParam("imageDensity"), core::Value(density));
    }
    // os_ver keeps only the major part of the "7.1" set above; the screen mode is then restored
    // for later tests.
    EXPECT_EQ(BRVDataInterface::commonParam("os_ver"), core::Value("7"));
    EXPECT_EQ(BRVDataInterface::commonParam("currentVersion"), core::Value("1.0.0"));
    core::Device::setScreenMode(core::PixelSize{640, 1136});
}

// Each set logs its key, but for token only the key is written and neither token value appears in
// any line, while other values such as NotificationNumber are logged; a nil value removes the key
// entirely.
TEST(BRVDataInterface, NilRemovesAndTheDumpMasksTokens) {
    std::vector<std::string> lines;
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    BRVDataInterface::setCommonParam("token", "secret-token");
    BRVDataInterface::setCommonParam("deviceToken", "abcdef");
    BRVDataInterface::setCommonParam("NotificationNumber", 3);
    core::Log::setSink({});
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("secret-token"), std::string::npos);
        EXPECT_EQ(line.find("abcdef"), std::string::npos);
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "key:<token>"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "key:<NotificationNumber>, value:<3>"), lines.end());

    EXPECT_EQ(BRVDataInterface::commonParam("token"), core::Value("secret-token"));
    BRVDataInterface::setCommonParam("token", core::Value());
    EXPECT_TRUE(BRVDataInterface::commonParam("token").isNil());
    EXPECT_FALSE(BRVDataInterface::commonParams().contains("token"));
}

} // namespace
