#pragma once

#include <optional>
#include <string>

namespace core {

struct PixelSize {
    double width {0};
    double height {0};
};

// Facts about the device the app runs on. Each can be set, for tests and for the window host.
class Device {
public:
    // The main screen's current mode in pixels; a device may report none.
    static std::optional<PixelSize> screenMode();
    static void setScreenMode(std::optional<PixelSize> mode);

    // The system version text, such as "7.1".
    static std::string systemVersion();
    static void setSystemVersion(std::string version);
};

} // namespace core
