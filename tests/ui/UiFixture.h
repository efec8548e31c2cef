#pragma once

#include "platform/core/Device.h"
#include "platform/ui/Resources.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/SampleScreen.h"

#include <filesystem>

namespace testing_support {

// A fresh loop, the ui prepared as the app prepares it, the test layouts of tests/ui/fixtures, and a screen
// of the shorter phone, so that the plain layouts load.
class UiTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        UiDriver::prepareUi();
        sample::registerSampleClasses();
        ui::Resources::setFolder(std::filesystem::path(BRV_SOURCE_DIR) / "tests/ui/fixtures");
        core::Device::setScreenMode(core::PixelSize{640, 960});
    }
    void TearDown() override {
        ui::Resources::setFolder({});
        core::Device::setScreenMode(core::PixelSize{640, 1136});
        LoopTest::TearDown();
    }
};

} // namespace testing_support
