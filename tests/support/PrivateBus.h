#pragma once

#include "tests/support/ScratchFolder.h"

#include <string>
#include <sys/types.h>

namespace testing_support {

// A private message bus: a dbus-daemon of its own that starts no services, ended with the object. Its
// address is empty when no dbus-daemon could be started.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return m_address; }

private:
    ScratchFolder m_folder{"brv-bus"};
    pid_t m_pid{0};
    std::string m_address;
};

} // namespace testing_support
