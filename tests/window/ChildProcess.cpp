/*
 * Starts programs with fork and execvp, with their standard output and error sent either to a log
 * file, for a child the object tracks and stops, or to a pipe, for a short run whose output is
 * gathered. The argument pointers are built before fork, so the child makes only the calls in
 * execute. isRunning reaps with WNOHANG and keeps the status in m_status and m_ended; started and
 * stop build on it. An exit status of 127 marks a child whose program could not be executed.
 */
#include "tests/window/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

namespace {

// The child's exit status when the program cannot be executed.
constexpr int cannotExecute = 127;

// The pointers borrow each string's buffer, so arguments must outlive the result; the trailing
// nullptr ends the list execvp reads, so {"xdotool", "search"} gives three entries.
std::vector<char*> argumentPointers(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    for (const auto& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In the forked child, which may only make async-signal-safe calls: the arguments are ready beforehand.
[[noreturn]] void execute(const std::vector<char*>& arguments, int output, int keep) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    // Closes descriptors 3 to 1023 except keep, so among those only keep survives; with keep at -1
    // none are spared.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keep)
            close(fd);
    }
    execvp(arguments[0], arguments.data());
    // Reached only when execvp returns, which means it failed; started() looks for this status.
    _exit(cannotExecute);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                           int keep) {
    // O_CLOEXEC keeps the log out of programs started later, while the child gets its copy through
    // dup2, which does not carry the flag.
    int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0)
        throw std::runtime_error("cannot write " + log.string());
    auto pointers = argumentPointers(arguments);
    m_pid = fork();
    if (m_pid == 0)
        execute(pointers, output, keep);
    close(output);
    if (m_pid < 0)
        throw std::runtime_error("cannot start " + arguments.front());
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::isRunning() {
    if (m_ended)
        return false;
    // WNOHANG returns the pid only once the child has ended; m_ended then stops later calls from
    // waiting on a reaped pid.
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        m_ended = true;
    return !m_ended;
}

bool ChildProcess::started() {
    // True while running; once ended, false only for exit status 127.
    return isRunning() || !(WIFEXITED(m_status) && WEXITSTATUS(m_status) == cannotExecute);
}

void ChildProcess::stop() {
    if (!isRunning())
        return;
    kill(m_pid, SIGTERM);
    // Gives SIGTERM up to 50 × 100 ms = 5 s before SIGKILL.
    for (int wait = 0; wait < 50 && isRunning(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (isRunning()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_ended = true;
    }
}

ChildProcess::Result ChildProcess::run(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {};
    auto pointers = argumentPointers(arguments);
    pid_t pid = fork();
    if (pid == 0)
        execute(pointers, pipeEnds[1], -1);
    // The parent's write end must be closed, or read never sees end of file and the loop blocks.
    close(pipeEnds[1]);
    Result result;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    // status stays -1 when fork or the wait fails or the child ended by a signal.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

} // namespace testing_support
