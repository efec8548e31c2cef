#pragma once

#include "platform/core/MainLoop.h"
#include "platform/services/web/TextPage.h"
#include "platform/services/web/WebView.h"

#include <functional>
#include <gtest/gtest.h>
#include <string_view>

namespace testing_support {

// Gives each test a fresh main loop on a virtual clock, and web views that show pages as text (a test of
// the HTML engine itself asks for it).
class LoopTest : public ::testing::Test {
protected:
    // What a reply from loopback or a worker's result may take: far more than a loaded machine needs, and
    // short enough that one that never comes fails the test at once.
    static constexpr double replySeconds = 10;

    void SetUp() override {
        loop().reset(core::MainLoop::ClockMode::Virtual);
        services::WebView::setPageFactory(services::TextPage::factory());
    }
    void TearDown() override { loop().reset(core::MainLoop::ClockMode::Virtual); }

    static core::MainLoop& loop() { return core::MainLoop::main(); }

    // Runs the loop until `done` holds, at most `seconds` of real time; a failure that names what it waited
    // for when the time runs out.
    static ::testing::AssertionResult waitUntil(std::string_view what, const std::function<bool()>& done,
                                                double seconds = replySeconds) {
        if (loop().runUntil(done, seconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited " << seconds << " s for " << what;
    }
};

} // namespace testing_support
