#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace program_tests {

// A program run as a child process with its standard output and error read through pipes. Every wait
// has a limit in real seconds; the child still running when the object goes is killed.
class ChildProcess {
public:
    // Starts the program with the arguments; NAME=VALUE entries of `environment` come before this process's.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads until the standard output holds the text; false when the child ends or the time runs out first.
    bool waitForOutput(const std::string& text, double seconds);
    // Reads until the child ends and returns its exit status, or -signal; nothing after the time limit.
    std::optional<int> waitForExit(double seconds);
    void signal(int number);

    const std::string& output() const { return m_output; }
    const std::string& errors() const { return m_errors; }

private:
    // Reads what the pipes hold, waiting at most until the deadline; false once both are closed.
    bool readPipes(double deadline);

    pid_t m_pid{-1};
    int m_outputPipe{-1};
    int m_errorPipe{-1};
    std::string m_output;
    std::string m_errors;
    std::optional<int> m_status;
};

} // namespace program_tests
