#pragma once

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Screen.h"
#include "tests/host/HostSample.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UiDriver.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace testing_support {

// A headless host showing the sample screen, on a fresh virtual loop, with a scratch folder for screenshots.
class HostTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        UiDriver::prepareUi();
        host.emplace();
        screen = std::make_shared<host_sample::SampleScreen>();
        host->setRootViewController(screen);
        loop().runUntilIdle();
    }
    void TearDown() override {
        host.reset();
        screen.reset();
        core::Application::reset();
        ui::Screen::setBounds({0, 0, 320, 568});
        core::Device::setScreenMode(core::PixelSize{640, 1136});
        LoopTest::TearDown();
    }

    ScratchFolder scratch{"host-tests"};
    // Where screenshots go; made by the host.
    std::filesystem::path folder = scratch / "shots";
    std::optional<host::HeadlessHost> host;
    std::shared_ptr<host_sample::SampleScreen> screen;
};

} // namespace testing_support
