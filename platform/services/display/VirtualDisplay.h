#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace services {

// A private X display (Xvfb) of a size, for the life of the object: on a display number the server picks
// itself, reachable only through its local socket, kept when its last client goes, and ended with the
// object or with the process (the server gets SIGTERM when its parent dies).
class VirtualDisplay {
public:
    // The server's messages go to the log file when one is named, else nowhere.
    VirtualDisplay(int width, int height, const std::filesystem::path& log = {});
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The display's name (":N"); empty when the server could not start.
    const std::string& name() const { return m_name; }

    // The process's display for a part that needs one (the web engine), started on first use.
    static const VirtualDisplay& shared();

private:
    pid_t m_server{-1};
    std::string m_name;
};

} // namespace services
