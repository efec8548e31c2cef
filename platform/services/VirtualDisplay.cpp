/*
 * Starts an Xvfb server as a child process and learns its display name through a pipe. The server
 * is told to write its chosen display number to descriptor 3, the parent reads that line, and the
 * name becomes ":" plus the number. The child gets SIGTERM when the parent dies or when the object
 * is destroyed.
 */
#include "platform/services/VirtualDisplay.h"

#include "platform/core/Log.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace services {

namespace {

constexpr int startTimeoutMs = 15000;

// The display number the server writes to the pipe once it listens.
std::string readDisplayNumber(int fd) {
    std::string number;
    char c;
    pollfd wait{fd, POLLIN, 0};
    // Each character waits up to 15 s. Reading stops at a newline, at end of file (the child
    // exited and its pipe end closed) or at a timeout, and returns what came so far.
    while (::poll(&wait, 1, startTimeoutMs) == 1 && ::read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return number;
}

} // namespace

const VirtualDisplay& VirtualDisplay::shared() {
    static const VirtualDisplay display(1280, 1280);
    return display;
}

VirtualDisplay::VirtualDisplay(int width, int height, const std::filesystem::path& log) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    auto screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_t parent = ::getpid();
    m_server = ::fork();
    if (m_server == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before prctl took effect, and then no signal would ever come,
        // so the child quits.
        if (::getppid() != parent)
            ::_exit(1);
        // The pipe is close-on-exec. dup2 makes a copy at descriptor 3 without that flag; when the
        // write end already is 3, the flag is cleared directly instead.
        if (pipe[1] == 3)
            ::fcntl(3, F_SETFD, 0);
        else
            ::dup2(pipe[1], 3);
        int null = ::open("/dev/null", O_RDWR);
        int output = log.empty() ? null : ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(null, 0);
        ::dup2(output < 0 ? null : output, 1);
        ::dup2(output < 0 ? null : output, 2);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0",
                 screen.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe[1]);
    // A failed fork (m_server -1) or a failed exec both end here with an empty number.
    auto number = m_server > 0 ? readDisplayNumber(pipe[0]) : std::string();
    ::close(pipe[0]);
    if (number.empty()) {
        core::Log::line("virtual display: Xvfb did not start");
        return;
    }
    m_name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    // Only a forked child is signalled and reaped; waitpid keeps it from lingering as a zombie.
    if (m_server <= 0)
        return;
    ::kill(m_server, SIGTERM);
    ::waitpid(m_server, nullptr, 0);
}

} // namespace services
