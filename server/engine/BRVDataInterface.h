#pragma once

#include "platform/core/Value.h"

#include <string>
#include <string_view>

// The process-wide common request parameters, in memory only. Used from the main thread.
class BRVDataInterface {
public:
    // Puts "ScreenSize", "currentVersion", "os_ver" and "imageDensity" from the device facts.
    static void initializeCommonParams();
    // A nil value removes the key.
    static void setCommonParam(const std::string& key, core::Value value);
    static const core::Value& commonParam(std::string_view key);
    static const core::Dictionary& commonParams();
    // Writes every pair to the log, with the token and the device token masked.
    static void walkDataInterface();

private:
    static core::Dictionary& params();
};
