#pragma once

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Screen.h"
#include "tests/host/HostSample.h"
#include "tests/support/LoopFixture.h"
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
        folder = std::filesystem::temp_directory_path() /
                 ("host-tests-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        host.emplace();
        screen = std::make_shared<host_sample::SampleScreen>();
        host->setRootViewController(screen);
        loop().runUntilIdle();
    }
    void TearDown() override {
        host.reset();
        screen.reset();
        std::filesystem::remove_all(folder);
        core::Application::reset();
        ui::Screen::setBounds({0, 0, 320, 568});
        core::Device::setScreenMode(core::PixelSize{640, 1136});
        LoopTest::TearDown();
    }

    std::filesystem::path folder;
    std::optional<host::HeadlessHost> host;
    std::shared_ptr<host_sample::SampleScreen> screen;
};

} // namespace testing_support
