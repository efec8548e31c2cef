#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace core {

// How a child process starts (startChild).
struct ChildSetup {
    // Becomes the child's descriptor 3 when not -1.
    int channel{-1};
    // The child's output and error when not -1 (its input is then /dev/null); else the parent's.
    int output{-1};
    // What the child gets when the thread that started it ends.
    int deathSignal{0};
};

// Starts the program (a path, or a name looked up in PATH) with the arguments, the first being the program;
// its process id, or -1. Nothing but the descriptors set up here is inherited (the rest are close-on-exec).
pid_t startChild(const std::vector<std::string>& arguments, const ChildSetup& setup);

} // namespace core
