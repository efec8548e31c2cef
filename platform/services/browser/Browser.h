#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// Opens web addresses outside the app with the desktop's opener. Only http and https addresses are
// opened; the opener runs without a shell, the address one argument of its own. Without a desktop
// (headless runs, tests) the address is recorded with the ServiceRecorder instead.
class Browser {
public:
    static constexpr const char* clientName = "Browser";
    // Starts a program with the arguments (the program first); returns whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

    static constexpr const char* opener = "xdg-open";

    // Whether the address was handed to the opener.
    static bool open(std::string_view url);
    // An http or https address with a host, and no white space or control character.
    static bool isOpenable(std::string_view url);
    // The address up to its query or fragment, for the log.
    static std::string withoutQuery(std::string_view url);

    // Replaces the launcher; an empty one restores the default (posix_spawnp on a desktop, else the record).
    static void setLauncher(Launcher launcher);
};

} // namespace services
