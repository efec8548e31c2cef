/*
 * Runs a program as a child with fork and execve, its standard output and error each going through
 * a pipe. readPipes is the one reader behind both waits. It polls until a deadline taken from a
 * steady clock, appends what it reads, and closes each pipe at its end. waitForExit reaps the
 * child with a non-blocking waitpid, but only once both pipes are closed. The destructor kills and
 * reaps a child whose status was never recorded.
 */
#include "tests/app/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace program_tests {

namespace {

// Seconds on the steady clock, so deadlines are not moved by changes to the wall clock.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    int output[2];
    int errors[2];
    // O_CLOEXEC keeps these pipe ends out of the executed program. Descriptors made by dup2 do not
    // carry the flag, so the child's stdout and stderr stay open.
    if (pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes");
    // The given entries first: the first of two entries of one name is the one read.
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    // execve takes non-const pointers. The strings these point into outlive the exec.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails, with the shell's status for a command that could not
        // run.
        _exit(127);
    }
    // The parent closes its copies of the write ends, so a read returns end of file once the child
    // closes its own.
    close(output[1]);
    close(errors[1]);
    m_outputPipe = output[0];
    m_errorPipe = errors[0];
}

ChildProcess::~ChildProcess() {
    if (!m_status && m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    for (int pipe : {m_outputPipe, m_errorPipe}) {
        if (pipe >= 0)
            close(pipe);
    }
}

bool ChildProcess::readPipes(double deadline) {
    pollfd pipes[2] = {{m_outputPipe, POLLIN, 0}, {m_errorPipe, POLLIN, 0}};
    if (m_outputPipe < 0 && m_errorPipe < 0)
        return false;
    // Once the deadline has passed, the poll waits zero milliseconds.
    int waitMilliseconds = std::max(0, static_cast<int>((deadline - now()) * 1000));
    // A timeout or a poll error still reports the pipes as open.
    if (poll(pipes, 2, waitMilliseconds) <= 0)
        return true;
    std::string* texts[2] = {&m_output, &m_errors};
    int* ends[2] = {&m_outputPipe, &m_errorPipe};
    for (int i = 0; i < 2; ++i) {
        // POLLHUP is included so that the end-of-file read runs and closes the pipe. A pipe
        // already set to -1 is ignored by poll.
        if (!(pipes[i].revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[4096];
        auto count = read(*ends[i], buffer, sizeof buffer);
        if (count > 0) {
            texts[i]->append(buffer, static_cast<size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            close(*ends[i]);
            *ends[i] = -1;
        }
    }
    return true;
}

bool ChildProcess::waitForOutput(const std::string& text, double seconds) {
    double deadline = now() + seconds;
    while (m_output.find(text) == std::string::npos) {
        // Gives up at the deadline, when both pipes are closed, or when stdout alone has closed.
        // Then it checks the text once more.
        if (now() >= deadline || !readPipes(deadline) || m_outputPipe < 0)
            return m_output.find(text) != std::string::npos;
    }
    return true;
}

std::optional<int> ChildProcess::waitForExit(double seconds) {
    double deadline = now() + seconds;
    while (!m_status && now() < deadline) {
        if (!readPipes(deadline)) {
            int status = 0;
            pid_t ended = waitpid(m_pid, &status, WNOHANG);
            if (ended == m_pid)
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            else
                poll(nullptr, 0, 10);
        }
    }
    return m_status;
}

void ChildProcess::signal(int number) {
    // No signal is sent once an exit status is recorded, since that pid may be reused.
    if (!m_status)
        kill(m_pid, number);
}

} // namespace program_tests
