#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// A program started with the test's environment, its output into a log file; stopped (SIGTERM, then SIGKILL)
// when the object goes.
class ChildProcess {
public:
    // Throws std::runtime_error when the process cannot be started. The descriptor `keep`, when given, stays
    // open in the child.
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log, int keep = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool isRunning();
    // Whether it started and ran: false when the program could not be executed.
    bool started();
    void stop();

    // Runs a program to its end; its exit status and what it wrote.
    struct Result {
        int status{-1};
        std::string output;
    };
    static Result run(const std::vector<std::string>& arguments);

private:
    pid_t m_pid{-1};
    bool m_ended{false};
    int m_status{0};
};

} // namespace testing_support
