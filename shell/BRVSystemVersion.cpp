/*
 * Compares the device's system version with a major.minor pair by reading its first two dotted
 * numbers; missing or unreadable parts count as 0.
 */
#include "shell/BRVSystemVersion.h"

#include "platform/core/Device.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// The leading number of the text from position, and the position after its dot; 0 where none.
int nextComponent(const std::string& text, size_t& position) {
    int value = 0;
    auto begin = text.data() + std::min(position, text.size());
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc())
        value = 0;
    // The search starts where parsing stopped, so "10.3.1" gives 10, then 3.
    position = text.find('.', static_cast<size_t>(end - text.data()));
    position = position == std::string::npos ? text.size() : position + 1;
    return value;
}

} // namespace

bool BRVSystemVersionIsAtLeast(int major, int minor) {
    std::string version = core::Device::systemVersion();
    size_t position = 0;
    int deviceMajor = nextComponent(version, position);
    int deviceMinor = nextComponent(version, position);
    // Differing majors decide alone; "7" against 7.0 gives true, "6.9" false.
    return deviceMajor != major ? deviceMajor > major : deviceMinor >= minor;
}
