#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace core {

struct PixelSize {
    double width{0};
    double height{0};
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

    // The advertising identifier: a random UUID (version 4) in upper-case text form, made once and kept in
    // a file of the identity folder, so that later calls and later runs give the same one. Without a
    // folder it lasts as long as the process.
    static std::string advertisingIdentifier();
    static void setIdentityFolder(std::filesystem::path folder);

    // The hardware address of the first network interface that is up and not a loopback, as six
    // upper-case two-digit hexadecimal numbers joined by ":"; nothing when there is none. Interfaces are
    // read from /sys/class/net unless another folder of the same layout is set.
    static std::optional<std::string> hardwareAddress();
    static void setNetworkInterfacesFolder(std::filesystem::path folder);

    // The app's version, "1.0.0" unless set.
    static std::string appVersion();
    static void setAppVersion(std::string version);

    // The folder for the app's caches; the user's cache folder unless set.
    static std::filesystem::path cachesFolder();
    static void setCachesFolder(std::filesystem::path folder);

    // Whether the app shows in a window on the user's desktop, where it may start desktop programs such as
    // the browser; the window host sets it while its window is open. Headless runs and tests have none.
    static bool hasDesktop();
    static void setHasDesktop(bool desktop);
};

} // namespace core
