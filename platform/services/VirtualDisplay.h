#pragma once

#include <string>
#include <sys/types.h>

namespace services {

// A private X display (Xvfb) for a process that has none: started on first use, on a display number the
// server picks itself, reachable only through its local socket, and ended with the process (the server
// gets SIGTERM when its parent dies).
class VirtualDisplay {
public:
    // The display's name (":N"), starting the server the first time; empty when it cannot start.
    static std::string name();

private:
    VirtualDisplay();
    ~VirtualDisplay();
    static VirtualDisplay& shared();

    pid_t m_server{-1};
    std::string m_name;
};

} // namespace services
