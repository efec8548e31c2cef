/*
 * Forks and executes a program, setting up the child's descriptor 3, standard streams and death
 * signal between fork and exec.
 */
#include "platform/core/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace core {

pid_t startChild(const std::vector<std::string>& arguments, const ChildSetup& setup) {
    if (arguments.empty())
        return -1;
    // Made before the fork: the child may only make async-signal-safe calls.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Opened in the parent because the child only duplicates descriptors. Close-on-exec keeps it
    // out of the new program except through dup2 onto 0.
    int null = setup.output >= 0 ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
    pid_t parent = ::getpid();
    pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, setup.deathSignal);
        // If the parent ended before prctl took effect, no death signal would ever come, so the
        // child gives up at once.
        if (::getppid() != parent)
            ::_exit(1);
        // dup2 of a descriptor onto itself leaves its close-on-exec flag set, so for 3 the flag is
        // cleared directly.
        if (setup.channel == 3)
            ::fcntl(3, F_SETFD, 0);
        else if (setup.channel >= 0)
            ::dup2(setup.channel, 3);
        if (setup.output >= 0) {
            ::dup2(null, 0);
            ::dup2(setup.output, 1);
            ::dup2(setup.output, 2);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // The parent's copy of /dev/null is no longer needed once the child holds its own.
    if (null >= 0)
        ::close(null);
    return child;
}

} // namespace core
