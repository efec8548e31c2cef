/*
 * Keeps the common request parameters in one function-local dictionary that params creates and
 * seeds with device facts on first access; setCommonParam changes it and then logs the whole set.
 */
#include "server/engine/BRVDataInterface.h"

#include "platform/core/Device.h"
#include "platform/core/Log.h"

#include <charconv>

namespace {

// Exact matches only; any other key has its value logged in full.
bool isSecret(const std::string& key) {
    return key == "token" || key == "deviceToken";
}

} // namespace

core::Dictionary& BRVDataInterface::params() {
    static core::Dictionary dictionary;
    static bool initialized = false;
    if (!initialized) {
        // The flag is set before seeding because initializeCommonParams calls params itself; set
        // afterwards, that call would recurse without end.
        initialized = true;
        initializeCommonParams();
    }
    return dictionary;
}

void BRVDataInterface::initializeCommonParams() {
    auto mode = core::Device::screenMode();
    // Only a 640-wide screen counts as wide: 640 by 960 gives "640*960" and "High", while any
    // other mode, or none, gives "320*480" and "Medium".
    bool wide = mode && mode->width == 640;
    double width = wide ? mode->width : 320;
    double height = wide ? mode->height : 480;
    std::string versionText = core::Device::systemVersion();
    double version = 0;
    // from_chars reads the leading number, so "7.1" becomes os_ver "7"; text it cannot parse
    // leaves 0 and so "0".
    std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    auto& dictionary = params();
    dictionary.set("ScreenSize",
                   core::formatNumber("%.0f", width) + "*" + core::formatNumber("%.0f", height));
    dictionary.set("currentVersion", "1.0.0");
    dictionary.set("os_ver", core::formatNumber("%.0f", version));
    dictionary.set("imageDensity", wide ? "High" : "Medium");
}

void BRVDataInterface::setCommonParam(const std::string& key, core::Value value) {
    if (value.isNil())
        params().remove(key);
    else
        params().set(key, std::move(value));
    walkDataInterface();
}

const core::Value& BRVDataInterface::commonParam(std::string_view key) {
    return params().get(key);
}

const core::Dictionary& BRVDataInterface::commonParams() {
    return params();
}

void BRVDataInterface::walkDataInterface() {
    core::Log::line("= walkDataInterface =");
    for (const auto& [key, value] : params()) {
        if (isSecret(key))
            core::Log::line("key:<" + key + ">");
        else
            core::Log::line("key:<" + key + ">, value:<" + value.description() + ">");
    }
    core::Log::line("= end walkDataInterface =");
}
