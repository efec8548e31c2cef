/*
 * Runs a throwaway dbus-daemon for tests. The constructor writes a bus configuration into a
 * scratch folder, spawns the daemon in the foreground and reads the address it prints; the
 * destructor ends and reaps it.
 */
#include "tests/support/PrivateBus.h"

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

// A session bus listening in the folder, open to all on it, with no services to start.
std::string configuration(const std::filesystem::path& folder) {
    // The bus listens on a Unix socket in the folder, and its default policy allows any send, name
    // and eavesdrop.
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" +
           folder.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

} // namespace

PrivateBus::PrivateBus() {
    auto config = m_folder / "bus.conf";
    std::ofstream(config) << configuration(m_folder.path());
    int pipeEnds[2];
    // Without a pipe the address stays empty and m_pid stays 0, so the destructor does nothing.
    if (::pipe(pipeEnds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // --print-address=1 makes the daemon write its address to descriptor 1, which this points at
    // the pipe.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string configArgument = "--config-file=" + config.string();
    char program[] = "dbus-daemon";
    char nofork[] = "--nofork";
    char print[] = "--print-address=1";
    char* arguments[] = {program, configArgument.data(), nofork, print, nullptr};
    bool started = posix_spawnp(&m_pid, program, &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent's write end is closed first, so the loop below sees end of file if the daemon
    // exits without printing.
    char c = 0;
    while (started && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        m_address += c;
    ::close(pipeEnds[0]);
    if (!started)
        m_pid = 0;
}

PrivateBus::~PrivateBus() {
    // Only a started daemon is signalled, and waitpid reaps it.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

} // namespace testing_support
