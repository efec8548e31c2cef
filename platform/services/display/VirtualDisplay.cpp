/*
 * Starts Xvfb as a child process with "-displayfd 3". The server picks a free display number and
 * writes it to a pipe. The constructor reads that number to form the name ":N", and the destructor
 * stops the server and reaps it.
 */
#include "platform/services/display/VirtualDisplay.h"

#include "platform/core/ChildProcess.h"
#include "platform/core/Log.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace services {

namespace {

// Each byte of the number must arrive within this time.
constexpr int startTimeoutMs = 15000;

// The display number the server writes to the pipe once it listens.
std::string readDisplayNumber(int fd) {
    std::string number;
    char c;
    pollfd wait{fd, POLLIN, 0};
    // Stops at a newline, at end of file, at a failed read, or at a poll that times out or fails.
    while (::poll(&wait, 1, startTimeoutMs) == 1 && ::read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return number;
}

} // namespace

const VirtualDisplay& VirtualDisplay::shared() {
    // Made on the first call and destroyed at exit, which stops its server.
    static const VirtualDisplay display(1280, 1280);
    return display;
}

VirtualDisplay::VirtualDisplay(int width, int height, const std::filesystem::path& log) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    auto screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without a usable log file, the output goes to /dev/null.
    int output = log.empty() ? -1 : ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0)
        output = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    m_server =
        core::startChild({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", screen},
                         {.channel = pipe[1], .output = output, .deathSignal = SIGTERM});
    ::close(output);
    ::close(pipe[1]);
    // No number is read when the child failed to start, so the name stays empty.
    auto number = m_server > 0 ? readDisplayNumber(pipe[0]) : std::string();
    ::close(pipe[0]);
    if (number.empty()) {
        core::Log::line("virtual display: Xvfb did not start");
        return;
    }
    m_name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    // Nothing to stop when the server never started.
    if (m_server <= 0)
        return;
    ::kill(m_server, SIGTERM);
    ::waitpid(m_server, nullptr, 0);
}

} // namespace services
