#pragma once

#include "platform/core/Device.h"
#include "platform/ui/Screen.h"
#include "tests/integration/LaunchedAppFixture.h"

#include <ostream>
#include <string>

namespace testing_support {

struct ScreenSize {
    const char* name;
    core::PixelSize pixels;
};

inline void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.name;
}

// The screens the journeys run on: a 4-inch phone and a 3.5-inch one.
inline auto journeyScreenSizes() {
    return ::testing::Values(ScreenSize{"Tall", {640, 1136}}, ScreenSize{"Short", {640, 960}});
}

inline std::string journeyScreenName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return info.param.name;
}

// The launched app on a screen size, past its introduction pages; what each screen shows is checked as a
// user would find fault with it.
class AppJourneyTest : public LaunchedAppTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        LaunchedAppTest::SetUp();
        core::Device::setScreenMode(GetParam().pixels);
        ui::Screen::setBounds({0, 0, GetParam().pixels.width / 2.0, GetParam().pixels.height / 2.0});
    }

    void TearDown() override {
        LaunchedAppTest::TearDown();
        core::Device::setScreenMode(std::nullopt);
        ui::Screen::setBounds({0, 0, 320, 568});
    }
};

} // namespace testing_support
