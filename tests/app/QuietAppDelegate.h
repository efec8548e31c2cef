#pragma once

#include "app/composition/BRVAppDelegate.h"

namespace testing_support {

// The app delegate as screens see it, without the launch.
class QuietAppDelegate : public BRVAppDelegate {
public:
    bool didFinishLaunching(const core::Value&) override { return true; }
};

} // namespace testing_support
