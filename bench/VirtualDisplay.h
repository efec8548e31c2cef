/*
 * Starts Xvfb with `-displayfd` set to a pipe's write end, reads back the display number Xvfb
 * writes there, and stops the process on destruction; the name stays empty when Xvfb is not found,
 * the pipe fails or no digits arrive.
 */
#pragma once

// A virtual X display (Xvfb) of a size, for the life of the object; no name when Xvfb could not start.
#include "bench/BenchSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace bench {

class VirtualDisplay {
public:
    VirtualDisplay(int width, int height) {
        auto program = findProgram("Xvfb");
        int channel[2];
        if (program.empty() || pipe(channel) != 0)
            return;
        // The read end is closed on exec, so the spawned Xvfb does not inherit it.
        fcntl(channel[0], F_SETFD, FD_CLOEXEC);
        m_pid = spawn(program,
                      {"-displayfd", std::to_string(channel[1]), "-screen", "0",
                       std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                       "-noreset"},
                      -1);
        // With the parent's write end closed, `read` returns end of file if Xvfb exits without
        // writing.
        close(channel[1]);
        pollfd ready{channel[0], POLLIN, 0};
        std::string number;
        char digit = 0;
        // Each byte may wait up to 15 seconds; for example, "99\n" gives ":99".
        while (poll(&ready, 1, 15000) > 0 && read(channel[0], &digit, 1) == 1 && digit != '\n')
            number += digit;
        close(channel[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    ~VirtualDisplay() { stop(m_pid); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return m_name; }

private:
    pid_t m_pid{-1};
    std::string m_name;
};

} // namespace bench
