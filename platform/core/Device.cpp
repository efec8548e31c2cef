#include "platform/core/Device.h"

namespace core {

namespace {

struct DeviceFacts {
    std::optional<PixelSize> screenMode {PixelSize {640, 1136}};
    std::string systemVersion {"7.1"};
};

DeviceFacts& facts() {
    static DeviceFacts state;
    return state;
}

} // namespace

std::optional<PixelSize> Device::screenMode() { return facts().screenMode; }

void Device::setScreenMode(std::optional<PixelSize> mode) { facts().screenMode = mode; }

std::string Device::systemVersion() { return facts().systemVersion; }

void Device::setSystemVersion(std::string version) { facts().systemVersion = std::move(version); }

} // namespace core
