#pragma once

#include "platform/core/MainLoop.h"

#include <gtest/gtest.h>

namespace testing_support {

// Gives each test a fresh main loop on a virtual clock.
class LoopTest : public ::testing::Test {
protected:
    void SetUp() override { loop().reset(core::MainLoop::ClockMode::Virtual); }
    void TearDown() override { loop().reset(core::MainLoop::ClockMode::Virtual); }

    static core::MainLoop& loop() { return core::MainLoop::main(); }
};

} // namespace testing_support
